// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/picture_set.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "main_window/picture_files.h"

namespace picture_set {

using device_profiles::DeviceProfile;

// Each filter index comes from the name alone; no file is opened here.
std::vector<Photo> photos_named(const std::vector<std::string>& paths) {
    std::vector<Photo> photos;
    photos.reserve(paths.size());
    for (const std::string& path : paths) photos.push_back({path, picture_files::filter_index_for(path)});
    return photos;
}

namespace {

[[nodiscard]] int zoom_max_for(graphics::Size picture, const DeviceProfile& profile) {
    return device_profiles::zoom_out_max(profile, picture.width, picture.height);
}

}  // namespace

// The Subject rule frames at the zoom maximum, and the other two rules at restart_steps of it.
// Centring first lays the frame at offset 0, 0 to learn the view and frame sizes, then offsets it
// by half the spare room. For a view 400 wide and a frame 100 wide, left becomes 150.
Frame start_frame(graphics::Size picture, const DeviceProfile& profile, StartRule rule,
                  const subject::Subject* subject) {
    if (rule == StartRule::Subject) {
        const int steps = zoom_max_for(picture, profile);
        if (subject != nullptr) return subject_frame(picture, profile, *subject, steps);
        Frame middle{0, 0, steps};
        const FrameGeometry corner = lay_frame(middle, picture, profile);
        middle.left = (corner.view.width - corner.frame_width) / 2;
        middle.top = (corner.view.height - corner.frame_height) / 2;
        return middle;
    }
    // The Corner rule keeps this frame's offset of 0, 0.
    Frame frame{0, 0, device_profiles::restart_steps(zoom_max_for(picture, profile))};
    if (rule == StartRule::Centred) {
        const FrameGeometry corner = lay_frame(frame, picture, profile);
        frame.left = (corner.view.width - corner.frame_width) / 2;
        frame.top = (corner.view.height - corner.frame_height) / 2;
    }
    return frame;
}

namespace {

// How far a laid crop is from the wanted one: a face held and not wholly inside, or a face that
// fits and is cut, outweighs any distance.
[[nodiscard]] std::int64_t miss(const graphics::SourceRect& crop, const subject::Box& wanted,
                                const std::vector<subject::Box>& held, const std::vector<subject::Box>& faces) {
    const subject::Box laid{crop.left, crop.top, crop.width, crop.height};
    // A face miss is 2^40. That is more than any sum of two int distances, so a crop with fewer
    // face misses always wins, and distance only breaks ties.
    constexpr std::int64_t kFaceMissed = std::int64_t{1} << 40;
    // This is the distance in photo pixels between the laid and wanted top-left corners, along
    // each axis added together.
    std::int64_t total = std::abs(laid.left - wanted.left) + std::abs(laid.top - wanted.top);
    for (const subject::Box& face : held) {
        if (!subject::holds(laid, face)) total += kFaceMissed;
    }
    for (const subject::Box& face : faces) {
        // Only a face that fits in the crop's size counts as cut, since a larger face cannot help
        // being cut.
        if (face.width <= laid.width && face.height <= laid.height && subject::cuts(laid, face)) total += kFaceMissed;
    }
    return total;
}

}  // namespace

Frame subject_frame(graphics::Size picture, const DeviceProfile& profile, const subject::Subject& subject, int steps) {
    // Laying the frame at the corner gives the crop size and the view scale for these steps before
    // any place is chosen.
    const FrameGeometry corner = lay_frame({0, 0, steps}, picture, profile);
    const graphics::Size crop{corner.crop.width, corner.crop.height};
    const subject::Box wanted = subject::place_frame(subject, picture, crop);
    const std::vector<subject::Box> held = subject::faces_held(subject, picture, crop);
    // The view's pixels are coarser than the photo's: try the offsets around the wanted place.
    const double scale = corner.view.scale;
    // Dividing by the scale maps photo pixels to coarser view pixels with truncation, so the exact
    // place can lie after the computed offset. Offsets from -1 to 2 on each axis give 16
    // candidates around it.
    const int left = static_cast<int>(wanted.left / scale);
    const int top = static_cast<int>(wanted.top / scale);
    Frame best{left, top, steps};
    std::int64_t best_miss = std::numeric_limits<std::int64_t>::max();
    for (int dy = -1; dy <= 2; ++dy) {
        for (int dx = -1; dx <= 2; ++dx) {
            // Negative offsets are held at 0, and lay_frame then holds the frame inside the view.
            const Frame frame{std::max(0, left + dx), std::max(0, top + dy), steps};
            const std::int64_t m = miss(lay_frame(frame, picture, profile).crop, wanted, held, subject.faces);
            // Only a strictly smaller miss replaces the best, so among equal misses the first
            // candidate tried is kept.
            if (m < best_miss) {
                best_miss = m;
                best = frame;
            }
        }
    }
    return best;
}

FrameGeometry lay_frame(const Frame& frame, graphics::Size picture, const DeviceProfile& profile) {
    FrameGeometry laid;
    // A picture with a zero width or height is fitted as 1 pixel, so the view fit always gets a
    // positive size. The steps are clamped to the range from 0 to the zoom maximum.
    laid.view = workspace::fit_picture(std::max(picture.width, 1), std::max(picture.height, 1));
    laid.steps = std::clamp(frame.steps, 0, zoom_max_for(picture, profile));
    const int crop_width = device_profiles::crop_width_at(profile, laid.steps);
    const int crop_height = device_profiles::crop_height_at(profile, laid.steps);
    laid.frame_width = workspace::frame_extent(crop_width, laid.view.scale);
    laid.frame_height = workspace::frame_extent(crop_height, laid.view.scale);
    // The frame's offset is moved into Panel2 coordinates by adding the view's corner, and
    // place_frame keeps the frame within the view. The crop start then maps the frame's offset
    // inside the view back to picture pixels.
    laid.frame_left =
        workspace::place_frame(laid.view.left + frame.left, laid.view.left, laid.view.width, laid.frame_width);
    laid.frame_top =
        workspace::place_frame(laid.view.top + frame.top, laid.view.top, laid.view.height, laid.frame_height);
    laid.crop = {workspace::crop_start(laid.frame_left - laid.view.left, laid.view.scale, crop_width, picture.width),
                 workspace::crop_start(laid.frame_top - laid.view.top, laid.view.scale, crop_height, picture.height),
                 crop_width, crop_height};
    return laid;
}

graphics::SourceRect crop_for(const std::optional<Frame>& kept, graphics::Size picture, const DeviceProfile& profile,
                              StartRule rule, const subject::Subject* subject) {
    // A kept frame wins. The rule and the subject only matter for a photo not yet framed for this
    // target.
    return lay_frame(kept ? *kept : start_frame(picture, profile, rule, subject), picture, profile).crop;
}

std::string caption(const std::string& file_name, std::size_t index, std::size_t count) {
    // A count of 0 or 1 gives the plain caption, and the shown place counts from 1.
    if (count < 2) return "Zarvo";
    return "Zarvo - " + file_name + " (" + std::to_string(index + 1) + " of " + std::to_string(count) + ")";
}

bool PictureSet::go_next() {
    if (!can_go_next()) return false;
    ++current_;
    // The direction of this move decides which photo ahead() reads next.
    forward_ = true;
    return true;
}

bool PictureSet::go_previous() {
    if (!can_go_previous()) return false;
    --current_;
    forward_ = false;
    return true;
}

std::optional<std::size_t> PictureSet::ahead() const {
    // After go_previous the read-ahead runs backwards. At either end it gives nothing.
    if (forward_ && can_go_next()) return current_ + 1;
    if (!forward_ && can_go_previous()) return current_ - 1;
    return std::nullopt;
}

void PictureSet::keep_frame(std::size_t index, const Target& target, const Frame& frame) {
    // An index past the end is ignored. Keeping a frame again for the same index and target
    // replaces the earlier frame.
    if (index < photos_.size()) frames_[{index, target}] = frame;
}

std::optional<Frame> PictureSet::kept_frame(std::size_t index, const Target& target) const {
    const auto found = frames_.find({index, target});
    if (found == frames_.end()) return std::nullopt;
    return found->second;
}

}  // namespace picture_set
