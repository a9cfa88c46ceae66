// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/core/bitmap.h"
#include "platform/graphics/core/thumbnail.h"

// What a photo is of, and where a frame goes to hold it: faces first, else the region of most
// interest, else the middle. Found once per photo on a reduced copy (on the decoding thread);
// placing a frame of any size on it afterwards is cheap arithmetic. Pure code, no widget.
namespace subject {

// A rectangle in picture pixels.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] int right() const { return left + width; }
    [[nodiscard]] int bottom() const { return top + height; }
    [[nodiscard]] std::int64_t area() const { return static_cast<std::int64_t>(width) * height; }
    friend bool operator==(const Box&, const Box&) = default;
};

// The smallest box holding both.
[[nodiscard]] Box united(const Box& a, const Box& b);
// `inner` lies wholly inside `outer`.
[[nodiscard]] bool holds(const Box& outer, const Box& inner);
// The frame cuts the face in two: they overlap, yet the face is not wholly inside.
[[nodiscard]] bool cuts(const Box& frame, const Box& face);

// A reduced copy of a photo, 8-bit red, green, blue per pixel, and how many picture pixels one
// of its pixels stands for along each axis.
struct Reduced {
    int width = 0;
    int height = 0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
};

// A copy whose longer side is at most `longest` pixels, each pixel the mean of a few samples of
// the area it stands for: it reads a few hundred thousand pixels whatever the photo's size.
// Any pixel format; an empty picture gives an empty copy.
[[nodiscard]] Reduced reduce(const graphics::Bitmap& picture, int longest);

// The copy in grey (ITU-R BT.601 luma), one byte a pixel.
[[nodiscard]] std::vector<std::uint8_t> grey_of(const Reduced& reduced);

// How much each area of the photo draws the eye: edges, skin tones and saturated colour, on a
// coarse grid over the whole photo.
struct InterestMap {
    int columns = 0;
    int rows = 0;
    double cell_width = 1.0;  // picture pixels
    double cell_height = 1.0;
    std::vector<float> weights;  // columns * rows, row after row
    // Nothing of note anywhere (a clear sky, a flat wall).
    [[nodiscard]] bool flat() const;
};

// The interest of a reduced copy, one cell per pixel of it.
[[nodiscard]] InterestMap interest_map(const Reduced& reduced);

// What a photo is of: the faces found (largest first), and its interest map for when there are
// none.
struct Subject {
    std::vector<Box> faces;
    InterestMap interest;
};

// Finds the faces in a grey copy (width x height, one byte a pixel), in that copy's pixels.
using FaceFinder = std::function<std::vector<Box>(const std::vector<std::uint8_t>& grey, int width, int height)>;

// The reduced copies' longest sides: the faces are looked for on the larger, the interest
// measured on the smaller.
inline constexpr int kFaceCopyLongest = 480;
inline constexpr int kInterestCopyLongest = 96;

// The subject of an upright photo. `faces` may be empty (no face finder): only the interest
// map then.
[[nodiscard]] Subject find_subject(const graphics::Bitmap& picture, const FaceFinder& faces);

// Where a frame of `frame` size goes on a photo of `picture` size to hold its subject: its
// top-left corner in picture pixels, inside the photo whenever the frame fits in it.
// - Faces that all fit are all held, centred across, the eyes about a third of the way down
//   when the frame is taller than the group; otherwise the largest face and as many of its
//   neighbours as fit. A face that fits the frame is never cut where a place exists that cuts
//   none.
// - No face: where the frame holds the most interest; nothing of note: centred.
[[nodiscard]] Box place_frame(const Subject& subject, graphics::Size picture, graphics::Size frame);

// The faces a frame of `frame` size holds whole on that photo: the ones place_frame chose (none
// when even the largest does not fit).
[[nodiscard]] std::vector<Box> faces_held(const Subject& subject, graphics::Size picture, graphics::Size frame);

}  // namespace subject
