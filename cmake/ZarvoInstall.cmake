# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# `make install` and `make package`: the program, its device pictures, the menu entry, the
# software centres' metadata, the manual page and the icons, under any prefix
# (CMAKE_INSTALL_PREFIX, or --prefix at install time) and DESTDIR.
include(GNUInstallDirs)

set(ZARVO_APP_ID org.zarvo.Zarvo)
set(ZARVO_SHARE_SUBDIR ${CMAKE_INSTALL_DATADIR}/zarvo)
set(ZARVO_GENERATED ${PROJECT_BINARY_DIR}/installed)
file(MAKE_DIRECTORY ${ZARVO_GENERATED})

# The media types the menu entry and the metadata declare come from the program's own list of
# formats (tools/media_types prints it), so they never disagree with the open dialog.
add_executable(media_types tools/media_types/media_types.cpp)
target_link_libraries(media_types PRIVATE platform_graphics)
add_custom_command(
  OUTPUT ${ZARVO_GENERATED}/media-types.txt ${ZARVO_GENERATED}/${ZARVO_APP_ID}.metainfo.xml
  COMMAND media_types > ${ZARVO_GENERATED}/media-types.txt
  COMMAND ${CMAKE_COMMAND} -DMEDIA_TYPES=${ZARVO_GENERATED}/media-types.txt
          -DTEMPLATE=${PROJECT_SOURCE_DIR}/data/${ZARVO_APP_ID}.metainfo.xml.in
          -DOUTPUT=${ZARVO_GENERATED}/${ZARVO_APP_ID}.metainfo.xml -DPROJECT_VERSION=${PROJECT_VERSION}
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteMetainfo.cmake
  DEPENDS media_types ${PROJECT_SOURCE_DIR}/data/${ZARVO_APP_ID}.metainfo.xml.in
          ${PROJECT_SOURCE_DIR}/cmake/WriteMetainfo.cmake
  VERBATIM)
# The manual page and the package's change log, compressed as Debian keeps them (-n: no time
# stamp, so the same sources give the same bytes).
add_custom_command(
  OUTPUT ${ZARVO_GENERATED}/zarvo.1.gz ${ZARVO_GENERATED}/changelog.gz
  COMMAND sh -c "gzip -9nc '${PROJECT_SOURCE_DIR}/data/zarvo.1' > '${ZARVO_GENERATED}/zarvo.1.gz'"
  COMMAND sh -c "gzip -9nc '${PROJECT_SOURCE_DIR}/data/changelog' > '${ZARVO_GENERATED}/changelog.gz'"
  DEPENDS ${PROJECT_SOURCE_DIR}/data/zarvo.1 ${PROJECT_SOURCE_DIR}/data/changelog
  VERBATIM)
add_custom_target(zarvo_installed_data ALL
  DEPENDS ${ZARVO_GENERATED}/media-types.txt ${ZARVO_GENERATED}/${ZARVO_APP_ID}.metainfo.xml
          ${ZARVO_GENERATED}/zarvo.1.gz ${ZARVO_GENERATED}/changelog.gz)

install(TARGETS Zarvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The face detector module, loaded on first use from the program's own place:
# <prefix>/bin/../lib/zarvo/modules (subject/face_finder.cpp). A folder below lib/zarvo: a shared
# object whose folder's parent is /usr/lib makes CPack call ldconfig, which a private module
# does not want (lintian: maintscript-calls-ldconfig).
install(TARGETS zarvo_faces LIBRARY DESTINATION lib/zarvo/modules)
# Found from the program's own place: <prefix>/bin/../share/zarvo.
install(FILES art/t5.bmp art/t5_ro.bmp art/Treo650.bmp DESTINATION ${ZARVO_SHARE_SUBDIR})
install(FILES art/zarvo_icon_32.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME zarvo.png)
install(FILES art/zarvo_icon_256.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME zarvo.png)
install(FILES ${ZARVO_GENERATED}/${ZARVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZARVO_GENERATED}/zarvo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/copyright ${ZARVO_GENERATED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zarvo)

# The menu entry names the program by absolute path (a prefix such as /opt/zarvo is not on
# PATH), so it is written when the prefix is known: at install time (`cmake --install --prefix`
# may differ from the configured one, and a package installs under its own). One copy per
# prefix, so installs may run at once.
install(CODE "
  set(ZARVO_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zarvo\")
  file(READ \"${ZARVO_GENERATED}/media-types.txt\" ZARVO_MEDIA_TYPES)
  string(STRIP \"\${ZARVO_MEDIA_TYPES}\" ZARVO_MEDIA_TYPES)
  string(MD5 zarvo_prefix_key \"\${CMAKE_INSTALL_PREFIX}\")
  set(zarvo_desktop_entry \"${ZARVO_GENERATED}/desktop-entry/\${zarvo_prefix_key}/${ZARVO_APP_ID}.desktop\")
  configure_file(\"${PROJECT_SOURCE_DIR}/data/${ZARVO_APP_ID}.desktop.in\" \"\${zarvo_desktop_entry}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"\${zarvo_desktop_entry}\")
")

# The Debian package: the files above under /usr, dependencies read from the binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zarvo developers <developers@zarvo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns a photo into a wallpaper for a handheld device")
# One line of at most 80 characters each, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION
    "Zarvo opens a photo (JPEG, PNG, WebP, TIFF, HEIC, AVIF, JPEG XL or BMP),
places a crop frame locked to a handheld screen's shape over it, shows the crop
rendered at the screen's exact resolution inside a picture of the device, and
saves it as JPEG or BMP. Screens: 480 x 480, 320 x 320, 320 x 240, or any size
typed. A whole set of photos can be framed one by one and saved at once.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zarvo.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step sees the final prefix (/usr), so the menu entry names /usr paths.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its window-system plugin at run time, so the binary's libraries do not name it; the
# face detector reads its cascade from opencv-data (its OpenCV libraries are read from the module).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, opencv-data")
include(CPack)
