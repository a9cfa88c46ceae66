// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subject/subject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace subject {

// Takes the lesser left and top and the greater right and bottom, so the result may also cover
// space neither box touches: {0,0,10,10} and {20,5,10,10} give {0,0,30,15}. Folded with
// std::accumulate below to get the box of a whole group of faces.
Box united(const Box& a, const Box& b) {
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// The comparisons include equality, so a box holds itself and a face that shares an edge with the
// frame still counts as inside.
bool holds(const Box& outer, const Box& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// The overlap test is strict: a frame whose right edge is 100 and a face whose left edge is 100
// only touch, so the face is not cut. A face larger than the frame that covers it counts as cut.
bool cuts(const Box& frame, const Box& face) {
    const bool overlap = face.left < frame.right() && frame.left < face.right() && face.top < frame.bottom() &&
                         frame.top < face.bottom();
    return overlap && !holds(frame, face);
}

namespace {

// Plain int channels, each 0 to 255 as read from the picture.
struct Colour {
    int r = 0;
    int g = 0;
    int b = 0;
};

// One pixel's colour; the common formats without the general path.
[[nodiscard]] Colour colour_at(const graphics::Bitmap& picture, int x, int y) {
    const std::uint8_t* row = picture.row(y);
    // Three bytes a pixel, read blue first, so p[2] is red.
    if (picture.bits_per_pixel() == 24) {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
        return {p[2], p[1], p[0]};
    }
    // Four bytes a pixel with the 8-8-8 masks: the same order as 24-bit, and the fourth byte is
    // never read.
    if (picture.bits_per_pixel() == 32 && picture.masks() == graphics::kMasks888) {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
        return {p[2], p[1], p[0]};
    }
    // Any other format goes through the bitmap's own per-pixel conversion.
    const graphics::Rgb rgb = picture.pixel(x, y);
    return {rgb.r, rgb.g, rgb.b};
}

// Samples per axis inside the area one reduced pixel stands for: enough to smooth the noise,
// few enough that a 24 MP photo costs a few milliseconds.
constexpr int kSamples = 3;

}  // namespace

// For 4000 x 3000 and `longest` 480: width lround(4000*480/4000) = 480, height
// lround(3000*480/4000) = 360, and each reduced pixel stands for about 8.33 picture pixels across
// and down.
Reduced reduce(const graphics::Bitmap& picture, int longest) {
    Reduced reduced;
    const int width = picture.width();
    const int height = picture.height();
    // Gives the default copy: 0 x 0, scales 1, no bytes.
    if (picture.empty() || width <= 0 || height <= 0 || longest <= 0) return reduced;
    const int longer = std::max(width, height);
    // A picture already within `longest` keeps its size; it is never enlarged, and its scales come
    // out 1.
    if (longer <= longest) {
        reduced.width = width;
        reduced.height = height;
    } else {
        // The max(1, ...) keeps a very thin picture from rounding to zero: 10000 x 10 at 480 gives
        // height lround(0.48) = 0, raised to 1.
        reduced.width = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * longest / longer)));
        reduced.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * longest / longer)));
    }
    // The scales come from the rounded sizes, so reduced pixel x covers picture columns x*scale_x
    // up to (x+1)*scale_x.
    reduced.scale_x = static_cast<double>(width) / reduced.width;
    reduced.scale_y = static_cast<double>(height) / reduced.height;
    reduced.rgb.resize(static_cast<std::size_t>(reduced.width) * static_cast<std::size_t>(reduced.height) * 3);

    // The sample columns of each reduced column, worked out once.
    std::vector<int> sample_x(static_cast<std::size_t>(reduced.width) * kSamples);
    for (int x = 0; x < reduced.width; ++x) {
        for (int s = 0; s < kSamples; ++s) {
            // The samples sit at 1/6, 1/2 and 5/6 of the cell. With scale 8.33 and x = 0 they fall
            // at 1.39, 4.17 and 6.94, which truncate to columns 1, 4 and 6. The min keeps rounding
            // on the last cell inside the picture.
            const double at = (x + (s + 0.5) / kSamples) * reduced.scale_x;
            sample_x[static_cast<std::size_t>(x * kSamples + s)] = std::min(width - 1, static_cast<int>(at));
        }
    }
    std::uint8_t* out = reduced.rgb.data();
    for (int y = 0; y < reduced.height; ++y) {
        // The sample rows use the same rule, worked out once for each reduced row.
        int sample_y[kSamples];
        for (int s = 0; s < kSamples; ++s) {
            sample_y[s] = std::min(height - 1, static_cast<int>((y + (s + 0.5) / kSamples) * reduced.scale_y));
        }
        for (int x = 0; x < reduced.width; ++x) {
            int r = 0;
            int g = 0;
            int b = 0;
            // Nine samples at most 255 each sum to no more than 2295, well within int.
            for (const int sy : sample_y) {
                for (int s = 0; s < kSamples; ++s) {
                    const Colour c = colour_at(picture, sample_x[static_cast<std::size_t>(x * kSamples + s)], sy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            // A rounded mean: adding count/2 before dividing turns a sum of 1000 into 1004/9 =
            // 111, not 111.1 truncated by chance.
            constexpr int count = kSamples * kSamples;
            *out++ = static_cast<std::uint8_t>((r + count / 2) / count);
            *out++ = static_cast<std::uint8_t>((g + count / 2) / count);
            *out++ = static_cast<std::uint8_t>((b + count / 2) / count);
        }
    }
    return reduced;
}

// The luma weights in thousandths add up to 1000, and the +500 rounds. White gives
// (1000*255+500)/1000 = 255, so the result always fits a byte. `rgb` must hold three bytes for
// each of width*height pixels.
std::vector<std::uint8_t> grey_of(const Reduced& reduced) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(reduced.width) * static_cast<std::size_t>(reduced.height));
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const std::uint8_t* p = &reduced.rgb[i * 3];
        grey[i] = static_cast<std::uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
    }
    return grey;
}

namespace {

// The measure's weights: edges say where the detail is, skin where people are, saturated colour
// where the eye goes on a plain background.
constexpr float kEdgeWeight = 1.0f;
constexpr float kSkinWeight = 0.5f;
constexpr float kSaturationWeight = 0.35f;
// Below this mean interest a photo has nothing of note.
constexpr float kFlatMean = 0.03f;
// A photo's interest is compared block by block, kBlocks x kBlocks; the busiest block must hold
// this many times the mean for anything to stand out.
constexpr int kBlocks = 6;
// With a mean of 0.10, the busiest block must average at least 0.16. A block at 0.15 leaves the
// photo flat.
constexpr double kStandsOut = 1.6;

// How near a colour is to a skin tone, 0 (not at all) to 1, by the direction of its colour,
// so that a face in shadow counts as one in the sun.
[[nodiscard]] float skin_tone(float r, float g, float b, float lightness) {
    // Very dark and very bright pixels are never skin. The test compares only the colour's unit
    // direction with the unit skin direction, so (0.4,0.3,0.2) scores the same as (0.8,0.6,0.4).
    if (lightness < 0.15f || lightness > 0.95f) return 0.0f;
    const float length = std::sqrt(r * r + g * g + b * b);
    // Black has no direction to compare.
    if (length <= 0.0f) return 0.0f;
    constexpr float kSkin[3] = {0.78f, 0.57f, 0.44f};
    constexpr float kSkinLength = 1.0626f;  // |kSkin|
    const float dr = r / length - kSkin[0] / kSkinLength;
    const float dg = g / length - kSkin[1] / kSkinLength;
    const float db = b / length - kSkin[2] / kSkinLength;
    // The distance between two unit vectors ranges from 0 to 2. Only closeness above 0.88 scores,
    // mapped linearly: 0.94 gives 0.5 and an exact match gives 1.
    const float closeness = 1.0f - std::sqrt(dr * dr + dg * dg + db * db);
    constexpr float kThreshold = 0.88f;
    return closeness > kThreshold ? (closeness - kThreshold) / (1.0f - kThreshold) : 0.0f;
}

// The HSV-style saturation (high - low) / high, counted only above 0.45: pure red scores 1 and s =
// 0.725 scores 0.5. Near-black pixels are skipped, where a small channel difference gives a large
// ratio, and so are near-white ones.
[[nodiscard]] float saturation(float r, float g, float b, float lightness) {
    if (lightness < 0.1f || lightness > 0.95f) return 0.0f;
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    if (high <= 0.0f) return 0.0f;
    const float s = (high - low) / high;
    constexpr float kThreshold = 0.45f;
    return s > kThreshold ? (s - kThreshold) / (1.0f - kThreshold) : 0.0f;
}

}  // namespace

bool InterestMap::flat() const {
    // An empty or sizeless map counts as flat, so on_interest centres the frame.
    if (weights.empty() || columns <= 0 || rows <= 0) return true;
    const double mean = std::accumulate(weights.begin(), weights.end(), 0.0) / static_cast<double>(weights.size());
    if (mean < kFlatMean) return true;
    // An even texture (a wall, a lawn, gravel) has detail everywhere and nothing of note: no
    // block of the photo stands out from the whole.
    double most = 0.0;
    for (int by = 0; by < kBlocks; ++by) {
        for (int bx = 0; bx < kBlocks; ++bx) {
            // Block edges come from integer division, so 96 columns make blocks of 16. When there
            // are fewer columns than blocks, the max gives each block at least one column and the
            // min keeps it inside the map. Some cells are then read by more than one block.
            const int x0 = bx * columns / kBlocks;
            const int x1 = std::max(x0 + 1, (bx + 1) * columns / kBlocks);
            const int y0 = by * rows / kBlocks;
            const int y1 = std::max(y0 + 1, (by + 1) * rows / kBlocks);
            double sum = 0.0;
            int count = 0;
            for (int y = y0; y < std::min(y1, rows); ++y) {
                for (int x = x0; x < std::min(x1, columns); ++x) {
                    sum += weights[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                                   static_cast<std::size_t>(x)];
                    ++count;
                }
            }
            // Blocks are compared by their mean, not their sum, so unequal block sizes do not
            // favour the larger ones.
            if (count > 0) most = std::max(most, sum / count);
        }
    }
    return most < mean * kStandsOut;
}

// One cell per reduced pixel, with the cell size taken from the reduction's scales. A 0 x 0 copy
// returns an empty map, which flat() treats as flat.
InterestMap interest_map(const Reduced& reduced) {
    InterestMap map;
    map.columns = reduced.width;
    map.rows = reduced.height;
    map.cell_width = reduced.scale_x;
    map.cell_height = reduced.scale_y;
    const std::size_t count = static_cast<std::size_t>(reduced.width) * static_cast<std::size_t>(reduced.height);
    map.weights.resize(count);
    if (count == 0) return map;
    // Lightness is worked out once, because each cell's edge term reads four neighbours.
    std::vector<float> lightness(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &reduced.rgb[i * 3];
        lightness[i] = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
    }
    // Clamping repeats the border, so at x = 0 the left neighbour is the cell itself and the edge
    // term there is a one-sided difference.
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, reduced.width - 1);
        y = std::clamp(y, 0, reduced.height - 1);
        return lightness[static_cast<std::size_t>(y) * static_cast<std::size_t>(reduced.width) +
                         static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < reduced.height; ++y) {
        for (int x = 0; x < reduced.width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(reduced.width) + static_cast<std::size_t>(x);
            const std::uint8_t* p = &reduced.rgb[i * 3];
            const float r = p[0] / 255.0f;
            const float g = p[1] / 255.0f;
            const float b = p[2] / 255.0f;
            // Horizontal plus vertical central differences, each up to 1. The min caps a hard edge
            // at the same 0.5 as a strong one.
            const float edge = std::abs(at(x + 1, y) - at(x - 1, y)) + std::abs(at(x, y + 1) - at(x, y - 1));
            map.weights[i] = kEdgeWeight * std::min(edge, 0.5f) + kSkinWeight * skin_tone(r, g, b, lightness[i]) +
                             kSaturationWeight * saturation(r, g, b, lightness[i]);
        }
    }
    return map;
}

// Reduces twice: faces are searched on the 480 copy and interest is measured on the 96 copy.
Subject find_subject(const graphics::Bitmap& picture, const FaceFinder& faces) {
    Subject found;
    if (picture.empty()) return found;
    const Reduced large = reduce(picture, kFaceCopyLongest);
    // An empty std::function skips detection and leaves `faces` empty.
    if (faces) {
        for (const Box& box : faces(grey_of(large), large.width, large.height)) {
            // The box is mapped back to the picture by the scales. Left and top truncate, while
            // width and height round up, so the box does not shrink: scale 8.33 turns
            // {10,20,30,30} into {83,166,250,250}.
            const Box in_picture{static_cast<int>(box.left * large.scale_x), static_cast<int>(box.top * large.scale_y),
                                 static_cast<int>(std::ceil(box.width * large.scale_x)),
                                 static_cast<int>(std::ceil(box.height * large.scale_y))};
            found.faces.push_back(in_picture);
        }
        // Largest first. The stable sort keeps the detector's order for equal areas, and held_of
        // relies on front() being the largest.
        std::stable_sort(found.faces.begin(), found.faces.end(),
                         [](const Box& a, const Box& b) { return a.area() > b.area(); });
    }
    found.interest = interest_map(reduce(picture, kInterestCopyLongest));
    return found;
}

namespace {

// Compares sizes only; position plays no part.
[[nodiscard]] bool fits(const Box& box, graphics::Size frame) {
    return box.width <= frame.width && box.height <= frame.height;
}

[[nodiscard]] double centre_x(const Box& box) { return box.left + box.width / 2.0; }
[[nodiscard]] double centre_y(const Box& box) { return box.top + box.height / 2.0; }

// A face box from the detector runs from the brow to the chin: the eyes lie this far down it.
constexpr double kEyeLine = 0.4;

// The faces kept inside the photo.
[[nodiscard]] std::vector<Box> faces_inside(const std::vector<Box>& faces, graphics::Size picture) {
    // Each face is clipped to the picture, and one left with no area is dropped. The list is
    // sorted again, because clipping can change which face is largest.
    std::vector<Box> inside;
    for (const Box& face : faces) {
        const int left = std::clamp(face.left, 0, picture.width);
        const int top = std::clamp(face.top, 0, picture.height);
        const int right = std::clamp(face.right(), 0, picture.width);
        const int bottom = std::clamp(face.bottom(), 0, picture.height);
        if (right > left && bottom > top) inside.push_back({left, top, right - left, bottom - top});
    }
    std::stable_sort(inside.begin(), inside.end(), [](const Box& a, const Box& b) { return a.area() > b.area(); });
    return inside;
}

// `faces` must be sorted largest first. This is greedy: a face that would overflow the group is
// skipped, but the faces after it are still tried. With a 100-wide frame and the largest face at
// 0..40, a face at 50..80 joins (group 0..80), and one at 200..230 would widen the group to 230,
// so it is left out.
[[nodiscard]] std::vector<Box> held_of(const std::vector<Box>& faces, graphics::Size frame) {
    if (faces.empty()) return {};
    const Box all = std::accumulate(faces.begin() + 1, faces.end(), faces.front(), united);
    if (fits(all, frame)) return faces;
    // The largest face, then its neighbours nearest first while the group still fits.
    const Box& largest = faces.front();
    if (!fits(largest, frame)) return {};
    std::vector<Box> others(faces.begin() + 1, faces.end());
    std::stable_sort(others.begin(), others.end(), [&largest](const Box& a, const Box& b) {
        return std::hypot(centre_x(a) - centre_x(largest), centre_y(a) - centre_y(largest)) <
               std::hypot(centre_x(b) - centre_x(largest), centre_y(b) - centre_y(largest));
    });
    std::vector<Box> held{largest};
    Box group = largest;
    for (const Box& face : others) {
        if (fits(united(group, face), frame)) {
            group = united(group, face);
            held.push_back(face);
        }
    }
    return held;
}

// How many of the faces that fit the frame it cuts at (x, y).
[[nodiscard]] int cut_count(const std::vector<Box>& faces, graphics::Size frame, int x, int y) {
    // A face larger than the frame cannot be held whole in any case, so it never counts as cut.
    const Box placed{x, y, frame.width, frame.height};
    return static_cast<int>(std::count_if(faces.begin(), faces.end(),
                                          [&](const Box& face) { return fits(face, frame) && cuts(placed, face); }));
}

// Moves one coordinate within [low, high] to the place nearest `wanted` that cuts the fewest
// faces. `horizontal` says which coordinate; the other stays.
[[nodiscard]] int least_cutting(const std::vector<Box>& faces, graphics::Size frame, int x, int y, bool horizontal,
                                int low, int high) {
    // An empty range leaves the coordinate where it is.
    const int wanted = horizontal ? x : y;
    if (low > high) return wanted;
    const int extent = horizontal ? frame.width : frame.height;
    // Besides `wanted` and the bounds, each face gives the four places where one of the frame's
    // edges meets one of the face's edges. These are where the number of cut faces can change. The
    // earliest candidate wins a full tie, and `wanted` comes first.
    std::vector<int> candidates{wanted, low, high};
    for (const Box& face : faces) {
        const int start = horizontal ? face.left : face.top;
        const int end = horizontal ? face.right() : face.bottom();
        candidates.insert(candidates.end(), {start, end - extent, end, start - extent});
    }
    int best = wanted;
    int best_cuts = std::numeric_limits<int>::max();
    int best_distance = std::numeric_limits<int>::max();
    for (int candidate : candidates) {
        candidate = std::clamp(candidate, low, high);
        const int cut = horizontal ? cut_count(faces, frame, candidate, y) : cut_count(faces, frame, x, candidate);
        const int distance = std::abs(candidate - wanted);
        // Fewer cuts win, then a smaller move. Frame width 100, face 150..190, wanted 170 (cuts
        // 1): the candidate 150 holds the face with no cut, 20 away; 190 also cuts none at 20 but
        // is not nearer, so the result is 150.
        if (cut < best_cuts || (cut == best_cuts && distance < best_distance)) {
            best = candidate;
            best_cuts = cut;
            best_distance = distance;
        }
    }
    return best;
}

[[nodiscard]] Box centred(graphics::Size picture, graphics::Size frame) {
    // Integer halves: a 1000 picture and a 600 frame give 200.
    return {(picture.width - frame.width) / 2, (picture.height - frame.height) / 2, frame.width, frame.height};
}

// `faces` must not be empty and must be sorted largest first.
[[nodiscard]] Box on_faces(const std::vector<Box>& faces, graphics::Size picture, graphics::Size frame) {
    std::vector<Box> held = held_of(faces, frame);
    if (held.empty()) held.push_back(faces.front());  // even the largest does not fit: it goes in the middle
    const Box group = std::accumulate(held.begin() + 1, held.end(), held.front(), united);
    double eyes = 0.0;
    // The eye line is averaged over the held faces and sits 0.4 of the way down each box.
    for (const Box& face : held) eyes += face.top + kEyeLine * face.height;
    eyes /= static_cast<double>(held.size());

    int x = static_cast<int>(std::lround(centre_x(group) - frame.width / 2.0));
    // The frame is centred across on the group, and the mean eye line sits a third of the way
    // down: with eyes at 400 and a 300-high frame, y = 300.
    int y = static_cast<int>(std::lround(eyes - frame.height / 3.0));
    // Keeps y between the place where the group's bottom meets the frame's bottom and the place
    // where its top meets the frame's top.
    if (fits(group, frame)) y = std::clamp(y, group.bottom() - frame.height, group.top);  // the whole group stays in
    // When the frame is larger than the picture, max_x is 0 and the frame sits at the picture's
    // edge.
    const int max_x = std::max(0, picture.width - frame.width);
    const int max_y = std::max(0, picture.height - frame.height);
    x = std::clamp(x, 0, max_x);
    y = std::clamp(y, 0, max_y);

    // Within the room that still holds the group, away from the edges of the faces left out.
    if (fits(group, frame) && held.size() < faces.size()) {
        const int low_x = std::clamp(group.right() - frame.width, 0, max_x);
        const int high_x = std::clamp(group.left, 0, max_x);
        const int low_y = std::clamp(group.bottom() - frame.height, 0, max_y);
        const int high_y = std::clamp(group.top, 0, max_y);
        // The bounds keep the held group wholly inside the frame. Two passes let each axis respond
        // to the other's move, since cut_count depends on both.
        for (int pass = 0; pass < 2; ++pass) {
            x = least_cutting(faces, frame, x, y, true, low_x, high_x);
            y = least_cutting(faces, frame, x, y, false, low_y, high_y);
        }
    }
    return {x, y, frame.width, frame.height};
}

// Sums of the map over any rectangle of cells.
class SummedArea {
public:
    // The table is (columns+1) x (rows+1), with row 0 and column 0 left at zero, so sum() needs no
    // edge checks. Each entry is the one above plus the running sum of its row.
    explicit SummedArea(const InterestMap& map)
        : columns_(map.columns), sums_(static_cast<std::size_t>(map.columns + 1) * (map.rows + 1), 0.0) {
        for (int y = 0; y < map.rows; ++y) {
            double row = 0.0;
            for (int x = 0; x < map.columns; ++x) {
                row += map.weights[static_cast<std::size_t>(y) * static_cast<std::size_t>(map.columns) +
                                   static_cast<std::size_t>(x)];
                at(x + 1, y + 1) = at(x + 1, y) + row;
            }
        }
    }
    // Cells [x0, x1) x [y0, y1).
    [[nodiscard]] double sum(int x0, int y0, int x1, int y1) const {
        // Inclusion-exclusion over the corners. For a 2 x 2 map of 1, 2 / 3, 4, sum(1,0,2,2) = 10
        // - 4 - 0 + 0 = 6, the second column.
        return value(x1, y1) - value(x0, y1) - value(x1, y0) + value(x0, y0);
    }

private:
    [[nodiscard]] double& at(int x, int y) {
        return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_ + 1) +
                     static_cast<std::size_t>(x)];
    }
    [[nodiscard]] double value(int x, int y) const {
        return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_ + 1) +
                     static_cast<std::size_t>(x)];
    }
    int columns_;
    std::vector<double> sums_;
};

// A place must hold this much more interest than the middle to be worth leaving it for.
constexpr double kBetterThanCentre = 1.05;

[[nodiscard]] Box on_interest(const InterestMap& map, graphics::Size picture, graphics::Size frame) {
    const Box middle = centred(picture, frame);
    if (map.flat() || map.columns <= 0 || map.rows <= 0) return middle;
    const SummedArea sums(map);
    const auto cell_x = [&](double px) {
        // Converts a picture pixel to the nearest cell boundary, clamped into the map.
        return std::clamp(static_cast<int>(std::lround(px / map.cell_width)), 0, map.columns);
    };
    const auto cell_y = [&](double px) {
        return std::clamp(static_cast<int>(std::lround(px / map.cell_height)), 0, map.rows);
    };
    // The frame's inner part counts twice, so the subject sits inside it, not along its edge.
    const auto score = [&](int x, int y) {
        // The inner 70% of the frame (a 15% inset on each side) is summed again.
        const double inset_x = frame.width * 0.15;
        const double inset_y = frame.height * 0.15;
        return sums.sum(cell_x(x), cell_y(y), cell_x(x + frame.width), cell_y(y + frame.height)) +
               sums.sum(cell_x(x + inset_x), cell_y(y + inset_y), cell_x(x + frame.width - inset_x),
                        cell_y(y + frame.height - inset_y));
    };
    const int max_x = std::max(0, picture.width - frame.width);
    const int max_y = std::max(0, picture.height - frame.height);
    // The search moves by half a cell, but never less than one pixel.
    const int step_x = std::max(1, static_cast<int>(map.cell_width / 2));
    const int step_y = std::max(1, static_cast<int>(map.cell_height / 2));
    Box best = middle;
    double best_score = score(middle.left, middle.top);
    const double centre_score = best_score;
    // The min makes the last step land exactly on max, so the far edge is always tried: with max_x
    // 10 and step 4 the positions are 0, 4, 8, 10. A frame larger than the picture tries only 0.
    for (int y = 0;; y = std::min(y + step_y, max_y)) {
        for (int x = 0;; x = std::min(x + step_x, max_x)) {
            const double s = score(x, y);
            // Strictly greater, so a tie keeps the middle, or the earlier place.
            if (s > best_score) {
                best_score = s;
                best = {x, y, frame.width, frame.height};
            }
            if (x == max_x) break;
        }
        if (y == max_y) break;
    }
    // With a centre score of 100, a place must score over 105 to be chosen.
    if (best_score <= centre_score * kBetterThanCentre) return middle;
    return best;
}

}  // namespace

std::vector<Box> faces_held(const Subject& subject, graphics::Size picture, graphics::Size frame) {
    // Clips and chooses just as place_frame does, so the list matches the faces it frames. When
    // not even the largest fits, this is empty, while place_frame still places the frame on the
    // largest face.
    return held_of(faces_inside(subject.faces, picture), frame);
}

Box place_frame(const Subject& subject, graphics::Size picture, graphics::Size frame) {
    const std::vector<Box> faces = faces_inside(subject.faces, picture);
    // Faces inside the photo decide the place. Interest is used only when there are none.
    if (!faces.empty()) return on_faces(faces, picture, frame);
    return on_interest(subject.interest, picture, frame);
}

}  // namespace subject
