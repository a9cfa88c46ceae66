// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "subject/subject.h"

namespace subject {

// The faces in a grey copy, found by the detector module. The module and its cascade are loaded
// the first time this is called (on whichever thread calls it, never at start-up) and kept for
// the rest of the run; any thread may call it. Without the module or the cascade it finds
// nothing, and the subject falls back on the interest map.
[[nodiscard]] std::vector<Box> find_faces(const std::vector<std::uint8_t>& grey, int width, int height);

// The face finder find_subject takes: find_faces.
[[nodiscard]] FaceFinder detector_faces();

// The detector module has been loaded (for the test that start-up does not).
[[nodiscard]] bool detector_loaded();

}  // namespace subject
