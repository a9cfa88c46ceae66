// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/picture_set.h"

#include <algorithm>

#include "main_window/picture_files.h"

namespace picture_set {

using device_profiles::DeviceProfile;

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

Frame start_frame(graphics::Size picture, const DeviceProfile& profile, StartRule rule) {
    Frame frame{0, 0, device_profiles::restart_steps(zoom_max_for(picture, profile))};
    if (rule == StartRule::Centred) {
        const FrameGeometry corner = lay_frame(frame, picture, profile);
        frame.left = (corner.view.width - corner.frame_width) / 2;
        frame.top = (corner.view.height - corner.frame_height) / 2;
    }
    return frame;
}

FrameGeometry lay_frame(const Frame& frame, graphics::Size picture, const DeviceProfile& profile) {
    FrameGeometry laid;
    laid.view = workspace::fit_picture(std::max(picture.width, 1), std::max(picture.height, 1));
    laid.steps = std::clamp(frame.steps, 0, zoom_max_for(picture, profile));
    const int crop_width = device_profiles::crop_width_at(profile, laid.steps);
    const int crop_height = device_profiles::crop_height_at(profile, laid.steps);
    laid.frame_width = workspace::frame_extent(crop_width, laid.view.scale);
    laid.frame_height = workspace::frame_extent(crop_height, laid.view.scale);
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
                              StartRule rule) {
    return lay_frame(kept ? *kept : start_frame(picture, profile, rule), picture, profile).crop;
}

std::string caption(const std::string& file_name, std::size_t index, std::size_t count) {
    if (count < 2) return "Zarvo";
    return "Zarvo - " + file_name + " (" + std::to_string(index + 1) + " of " + std::to_string(count) + ")";
}

bool PictureSet::go_next() {
    if (!can_go_next()) return false;
    ++current_;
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
    if (forward_ && can_go_next()) return current_ + 1;
    if (!forward_ && can_go_previous()) return current_ - 1;
    return std::nullopt;
}

void PictureSet::keep_frame(std::size_t index, const Target& target, const Frame& frame) {
    if (index < photos_.size()) frames_[{index, target}] = frame;
}

std::optional<Frame> PictureSet::kept_frame(std::size_t index, const Target& target) const {
    const auto found = frames_.find({index, target});
    if (found == frames_.end()) return std::nullopt;
    return found->second;
}

}  // namespace picture_set
