// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/graphics/formats/file_format.h"

namespace graphics {

// The BMP row of the format table.
extern const FileFormat kBmpFormat;

}  // namespace graphics
