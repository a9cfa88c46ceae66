# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# layer_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <headers...>)
#
# Every #include names its path from the project root ("platform/graphics/core/bitmap.h"), yet a
# target sees only its own headers and those of the targets it links. Each target gets an
# include folder in the build tree that mirrors the root for its own headers alone (symbolic
# links to the sources), so an include of a layer the target does not link fails to build.
function(layer_headers target scope)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header ${ARGN})
    get_filename_component(absolute ${header} ABSOLUTE)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
    get_filename_component(folder ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${absolute} ${root}/${relative} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# The headers of one folder, found again whenever one is added or removed.
function(layer_folder_headers variable folder)
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  set(${variable} ${headers} PARENT_SCOPE)
endfunction()
