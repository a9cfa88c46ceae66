// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The face detector module's one entry point, looked up by name when the module is loaded.
// Finds faces in a grey picture (width x height bytes, rows packed) with the cascade file named,
// writing left, top, width, height for each into `boxes` (room for `max_boxes`). Returns how many,
// or -1 when the cascade cannot be read.
extern "C" int zarvo_find_faces(const char* cascade_path, const std::uint8_t* grey, int width, int height, int* boxes,
                                int max_boxes);
using ZarvoFindFaces = decltype(&zarvo_find_faces);
inline constexpr const char* kZarvoFindFacesSymbol = "zarvo_find_faces";

// The search's settings, measured on the labelled set (tests/fixtures/subject): with the frontal
// "alt2" cascade on the 480-pixel copy, unequalised, these find all 21 faces with no false one;
// equalising the histogram, or asking for 5 neighbours, loses most of the small faces.
inline constexpr double kZarvoFacesScaleFactor = 1.1;
inline constexpr int kZarvoFacesMinNeighbours = 3;
