# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DMEDIA_TYPES=<file> -DTEMPLATE=<in> -DOUTPUT=<out> -DPROJECT_VERSION=<v> -P WriteMetainfo.cmake
# Writes the software centres' metadata with one <mediatype> line per type the program opens.
file(READ ${MEDIA_TYPES} types)
string(STRIP "${types}" types)
set(lines "")
foreach(type ${types})
  if(lines)
    string(APPEND lines "\n")
  endif()
  string(APPEND lines "    <mediatype>${type}</mediatype>")
endforeach()
set(ZARVO_MEDIA_TYPE_LINES "${lines}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
