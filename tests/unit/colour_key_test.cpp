// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The colour key: only pixels of the key's colour turn transparent, whatever their alpha, and
// every other pixel keeps its bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/core/colour_key.h"

namespace {

// The key with a full top byte. The cases vary only that byte to show it plays no part in the
// match.
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

// `pixels` goes through `clear_colour_key` with `key` and must become `expected`. A matching pixel
// turns into 0 as a whole; any other pixel is unchanged.
struct KeyCase {
    const char* name;
    std::uint32_t key;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> expected;
};

class ColourKey : public testing::TestWithParam<KeyCase> {};

TEST_P(ColourKey, ClearsOnlyTheKeyColour) {
    // Copied because the parameter is const, and `clear_colour_key` changes the vector in place.
    std::vector<std::uint32_t> pixels = GetParam().pixels;
    graphics::clear_colour_key(pixels, GetParam().key);
    EXPECT_EQ(pixels, GetParam().expected);
}

// The key matches at top byte 0x80, 0x00 or 0xFF, even when the key itself is given with top byte
// 0. Colours one step away in a single channel, and white, are kept. A black key clears only exact
// black, and an empty vector stays empty.
INSTANTIATE_TEST_SUITE_P(
    Pixels, ColourKey,
    testing::Values(KeyCase{"OpaqueKeyCleared", kMagenta, {kMagenta, 0xFF000000}, {0, 0xFF000000}},
                    KeyCase{"KeyWithOtherAlphaCleared", kMagenta, {0x80FF00FF, 0x00FF00FF}, {0, 0}},
                    KeyCase{"KeyGivenWithoutAlpha", 0x00FF00FF, {kMagenta}, {0}},
                    KeyCase{"NeighbourColoursKept",
                            kMagenta,
                            {0xFFFE00FF, 0xFFFF01FF, 0xFFFF00FE, 0xFFFFFFFF},
                            {0xFFFE00FF, 0xFFFF01FF, 0xFFFF00FE, 0xFFFFFFFF}},
                    KeyCase{"BlackKeyClearsOnlyBlack", 0xFF000000, {0xFF000000, 0xFF010101}, {0, 0xFF010101}},
                    KeyCase{"NothingToDo", kMagenta, {}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
