# `make install` and `make package`: the program, its device pictures, the menu entry and the
# icons, under any prefix (CMAKE_INSTALL_PREFIX, or --prefix at install time) and DESTDIR.
include(GNUInstallDirs)

set(ZARVO_SHARE_SUBDIR ${CMAKE_INSTALL_DATADIR}/zarvo)

install(TARGETS Zarvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Zarvo reads these from its working directory; the menu entry starts it in this folder.
install(FILES art/t5.bmp art/t5_ro.bmp art/Treo650.bmp DESTINATION ${ZARVO_SHARE_SUBDIR})
install(FILES art/zarvo_icon_32.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME zarvo.png)
install(FILES art/zarvo_icon_256.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME zarvo.png)

# The menu entry names the program and its folder by absolute path, so it is written when the
# prefix is known: at install time (`cmake --install --prefix` may differ from the configured
# one, and a package installs under its own). One copy per prefix, so installs may run at once.
install(CODE "
  set(ZARVO_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Zarvo\")
  set(ZARVO_INSTALLED_SHARE \"\${CMAKE_INSTALL_PREFIX}/${ZARVO_SHARE_SUBDIR}\")
  string(MD5 zarvo_prefix_key \"\${CMAKE_INSTALL_PREFIX}\")
  set(zarvo_desktop_entry \"${PROJECT_BINARY_DIR}/desktop-entry/\${zarvo_prefix_key}/zarvo.desktop\")
  configure_file(\"${PROJECT_SOURCE_DIR}/app/zarvo.desktop.in\" \"\${zarvo_desktop_entry}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"\${zarvo_desktop_entry}\")
")

# The Debian package: the files above under /usr, dependencies read from the binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zarvo developers <zarvo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns a photo into a wallpaper for a handheld device")
set(CPACK_PACKAGE_DESCRIPTION
    "Open a JPEG or BMP photo, place a crop frame locked to the device screen's aspect ratio, see the crop rendered at the device's resolution inside a picture of the device, and save it as JPEG or BMP. Targets: T5/TX (480 x 480) and Treo 650 (320 x 320, 320 x 240).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step sees the final prefix (/usr), so the menu entry names /usr paths.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its window-system plugin at run time, so the binary's libraries do not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
