// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subject/subject.h"

namespace {

using subject::Box;

// An interest map of `columns` x `rows` cells of `cell` picture pixels, zero but for one block
// of cells.
subject::InterestMap map_with(int columns, int rows, double cell, Box hot_cells) {
    subject::InterestMap map;
    map.columns = columns;
    map.rows = rows;
    map.cell_width = cell;
    map.cell_height = cell;
    map.weights.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0.0f);
    for (int y = hot_cells.top; y < hot_cells.bottom(); ++y) {
        for (int x = hot_cells.left; x < hot_cells.right(); ++x) {
            map.weights[static_cast<std::size_t>(y * columns + x)] = 1.0f;
        }
    }
    return map;
}

struct PlacementCase {
    std::string name;
    std::vector<Box> faces;
    subject::InterestMap interest;
    graphics::Size picture;
    graphics::Size frame;
    Box expected;  // the frame's place; for an interest map, the region it must hold
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class SubjectPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(SubjectPlacement, FrameGoesWhereTheRulesSay) {
    const PlacementCase& c = GetParam();
    const Box placed = subject::place_frame({c.faces, c.interest}, c.picture, c.frame);
    if (c.expected.width < c.frame.width || c.expected.height < c.frame.height) {
        EXPECT_TRUE(subject::holds(placed, c.expected)) << placed.left << "," << placed.top;
        EXPECT_TRUE(subject::holds({0, 0, c.picture.width, c.picture.height}, placed));
    } else {
        EXPECT_EQ(placed, c.expected);
    }
}

const subject::InterestMap kFlat = map_with(40, 30, 100.0, {});

INSTANTIATE_TEST_SUITE_P(
    Rules, SubjectPlacement,
    testing::Values(
        // Two faces that fit together: centred across as a group, the eyes (0.4 down each box)
        // a third of the way down the frame.
        PlacementCase{"AllFacesFitCentredEyesAtAThird",
                      {{1000, 1200, 200, 200}, {1600, 1300, 200, 200}},
                      kFlat,
                      {4000, 3000},
                      {1200, 1500},
                      {800, 830, 1200, 1500}},
        // A group too tall for the eyes to sit a third down: it is held whole instead, its top on
        // the frame's top.
        PlacementCase{"HeadroomGivesWayToTheWholeGroup",
                      {{1000, 1000, 300, 300}, {1000, 1700, 300, 300}},
                      kFlat,
                      {4000, 3000},
                      {1200, 1100},
                      {550, 1000, 1200, 1100}},
        // The frame only as tall as the face: no room above, the face held exactly.
        PlacementCase{
            "FrameAsTallAsTheFace", {{1000, 1000, 400, 400}}, kFlat, {4000, 3000}, {800, 400}, {800, 1000, 800, 400}},
        // Faces too far apart: the largest, and the neighbour that fits beside it; the far one
        // is left whole outside.
        PlacementCase{"LargestFaceAndItsNeighbours",
                      {{200, 1000, 200, 200}, {3000, 1000, 300, 300}, {3500, 1100, 200, 200}},
                      kFlat,
                      {4000, 3000},
                      {1000, 1000},
                      {2850, 817, 1000, 1000}},
        // The largest face and its nearest neighbour (at its left) are held; centred on them the
        // frame would cut the face at the right (from 3350), so it moves left until that face is
        // wholly outside, keeping the held ones.
        PlacementCase{"NeverCutsAFaceThatFits",
                      {{3000, 1000, 300, 300}, {3350, 1000, 250, 250}, {2750, 1000, 200, 200}},
                      kFlat,
                      {4000, 3000},
                      {800, 800},
                      {2550, 833, 800, 800}},
        // A face at each edge: the frame stops at the photo's edge and holds it.
        PlacementCase{
            "FaceAtLeftEdge", {{0, 1400, 300, 300}}, kFlat, {4000, 3000}, {1000, 1000}, {0, 1187, 1000, 1000}},
        PlacementCase{
            "FaceAtRightEdge", {{3700, 1400, 300, 300}}, kFlat, {4000, 3000}, {1000, 1000}, {3000, 1187, 1000, 1000}},
        PlacementCase{"FaceAtTopEdge", {{1800, 0, 300, 300}}, kFlat, {4000, 3000}, {1000, 1000}, {1450, 0, 1000, 1000}},
        PlacementCase{
            "FaceAtBottomEdge", {{1800, 2700, 300, 300}}, kFlat, {4000, 3000}, {1000, 1000}, {1450, 2000, 1000, 1000}},
        // A face larger than the frame: the frame sits on its middle, the eyes a third down.
        PlacementCase{
            "FaceTooBigForTheFrame", {{1000, 500, 1200, 1200}}, kFlat, {4000, 3000}, {600, 900}, {1300, 680, 600, 900}},
        // No face: the frame goes where the interest is.
        PlacementCase{"InterestAtTheRight",
                      {},
                      map_with(40, 30, 100.0, {32, 10, 6, 8}),
                      {4000, 3000},
                      {1000, 3000},
                      {3200, 1000, 600, 800}},
        PlacementCase{"InterestAtTheLeft",
                      {},
                      map_with(40, 30, 100.0, {1, 10, 6, 8}),
                      {4000, 3000},
                      {1000, 3000},
                      {100, 1000, 600, 800}},
        // Nothing of note: the middle.
        PlacementCase{"NothingFoundIsCentred", {}, kFlat, {4000, 3000}, {1000, 3000}, {1500, 0, 1000, 3000}},
        PlacementCase{"NoMapIsCentred", {}, {}, {4000, 3000}, {1200, 900}, {1400, 1050, 1200, 900}},
        // Faces reaching past the photo (a detector's box at the edge) are held to it, and the
        // frame never leaves the photo.
        PlacementCase{
            "KeptInsideThePhoto", {{-50, -40, 300, 300}}, kFlat, {4000, 3000}, {1000, 1000}, {0, 0, 1000, 1000}},
        PlacementCase{
            "FrameAsLargeAsThePhoto", {{3500, 2500, 300, 300}}, kFlat, {4000, 3000}, {4000, 3000}, {0, 0, 4000, 3000}}),
    [](const testing::TestParamInfo<PlacementCase>& row) { return row.param.name; });

// The place found holds every face it says it holds, whatever the frame's size.
class HeldFaces : public testing::TestWithParam<int> {};

TEST_P(HeldFaces, AreInsideTheFrame) {
    const std::vector<Box> faces{
        {300, 900, 250, 250}, {900, 1000, 300, 300}, {1500, 950, 200, 200}, {3300, 1200, 350, 350}};
    const graphics::Size frame{GetParam(), GetParam() * 3 / 4};
    const subject::Subject found{faces, kFlat};
    const Box placed = subject::place_frame(found, {4000, 3000}, frame);
    const std::vector<Box> held = subject::faces_held(found, {4000, 3000}, frame);
    EXPECT_EQ(held.empty(), frame.height < 350);  // the largest face is 350 high
    for (const Box& face : held) EXPECT_TRUE(subject::holds(placed, face)) << face.left;
    for (const Box& face : faces) {
        if (face.width <= frame.width && face.height <= frame.height) {
            EXPECT_FALSE(subject::cuts(placed, face)) << face.left;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FrameWidths, HeldFaces, testing::Values(400, 700, 1000, 1500, 2200, 3600, 4000));

struct ReduceCase {
    std::string name;
    int width;
    int height;
    int bits;
    int longest;
    int reduced_width;
    int reduced_height;
};

void PrintTo(const ReduceCase& c, std::ostream* os) { *os << c.name; }

class ReducedCopy : public testing::TestWithParam<ReduceCase> {};

TEST_P(ReducedCopy, KeepsProportionsAndColour) {
    const ReduceCase& c = GetParam();
    graphics::Bitmap picture(c.width, c.height, c.bits, graphics::Bitmap::Fill::None);
    for (int y = 0; y < c.height; ++y) {
        std::uint8_t* row = picture.row(y);
        for (std::size_t i = 0; i < picture.stride(); ++i)
            row[i] = (i % (static_cast<std::size_t>(c.bits) / 8)) == 0 ? 200 : 10;
    }
    const subject::Reduced reduced = subject::reduce(picture, c.longest);
    EXPECT_EQ(reduced.width, c.reduced_width);
    EXPECT_EQ(reduced.height, c.reduced_height);
    ASSERT_EQ(reduced.rgb.size(), static_cast<std::size_t>(c.reduced_width * c.reduced_height * 3));
    // Bytes blue, green, red in the photo: red, green, blue in the copy.
    EXPECT_EQ(reduced.rgb[0], 10);
    EXPECT_EQ(reduced.rgb[1], 10);
    EXPECT_EQ(reduced.rgb[2], 200);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReducedCopy,
                         testing::Values(ReduceCase{"Landscape24", 6000, 4000, 24, 480, 480, 320},
                                         ReduceCase{"Portrait32", 300, 1200, 32, 96, 24, 96},
                                         ReduceCase{"SmallerThanTheCopyStays", 50, 40, 24, 96, 50, 40},
                                         ReduceCase{"OnePixelHigh", 5000, 1, 24, 96, 96, 1}),
                         [](const testing::TestParamInfo<ReduceCase>& row) { return row.param.name; });

TEST(ReducedCopy, EmptyPictureGivesNothing) {
    EXPECT_EQ(subject::reduce(graphics::Bitmap(), 96).rgb.size(), 0U);
    const subject::Subject found = subject::find_subject(graphics::Bitmap(), {});
    EXPECT_TRUE(found.faces.empty());
    EXPECT_TRUE(found.interest.flat());
}

// A flat photo and an even texture have nothing of note; detail in one place stands out.
TEST(InterestMap, FlatPhotosAndEvenTexturesHaveNothingOfNote) {
    const auto striped = [](int from, int to) {
        graphics::Bitmap picture(200, 100, 24, graphics::Bitmap::Fill::White);
        for (int y = 0; y < 100; ++y) {
            for (int x = from; x < to; ++x) {
                if (x % 8 >= 4) continue;  // bars 4 pixels wide, wide enough for the reduced copy
                std::uint8_t* p = picture.row(y) + static_cast<std::ptrdiff_t>(x) * 3;
                p[0] = p[1] = p[2] = 0;
            }
        }
        return picture;
    };
    EXPECT_TRUE(subject::find_subject(graphics::Bitmap(200, 100, 24), {}).interest.flat());
    EXPECT_TRUE(subject::find_subject(striped(0, 200), {}).interest.flat());
    EXPECT_FALSE(subject::find_subject(striped(150, 190), {}).interest.flat());
}

}  // namespace
