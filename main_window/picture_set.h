// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device_profiles/device_profiles.h"
#include "main_window/workspace_geometry.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/core/thumbnail.h"
#include "subject/subject.h"

// A set of photos opened together: their names in order, the one in front, and the frame each
// photo keeps for each target. Names and small records only, never pixels, so a set of a
// thousand photos costs no more than a set of two. Pure code, apart from any widget.
namespace picture_set {

// A photo of the set: its file in the system's file name encoding and the open dialog's filter
// index that reads it (picture_files::open_picture_file takes both).
struct Photo {
    std::string path;
    int filter_index = 3;
    friend bool operator==(const Photo&, const Photo&) = default;
};

// The photos named from outside (a drop, the command line), in the order given, each read by the
// filter its name suits.
[[nodiscard]] std::vector<Photo> photos_named(const std::vector<std::string>& paths);

// What a frame is kept for: the device command and the wallpaper's size. Turning the T5/TX keeps
// its target; each custom size is a target of its own.
struct Target {
    std::uint8_t device_mode = 0;
    int output_width = 0;
    int output_height = 0;
    friend auto operator<=>(const Target&, const Target&) = default;
};

[[nodiscard]] inline Target target_of(const device_profiles::DeviceProfile& profile) {
    return {profile.DeviceMode, profile.OutputWidth, profile.OutputHeight};
}

// A photo's frame as the user left it: the crop frame's offset from the picture view's corner
// (view pixels) and the zoom bar's position.
struct Frame {
    int left = 0;
    int top = 0;
    int steps = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Where a photo seen for the first time starts: at the view's corner, as File > Open starts a
// photo, or centred in the view (Device > Start Centred), either way at ten zoom steps or the
// most the photo allows; or on the photo's subject with the largest frame the zoom bar allows
// (Device > Start on Subject).
enum class StartRule { Corner, Centred, Subject };

// A frame laid on a picture: the view it is fitted into and the frame (Panel2 client pixels), the
// zoom steps, and the crop it marks (picture pixels).
struct FrameGeometry {
    workspace::ViewFit view;
    int frame_left = 0;
    int frame_top = 0;
    int frame_width = 0;
    int frame_height = 0;
    int steps = 0;
    graphics::SourceRect crop;
};

// The frame a photo of this size starts with at the target. The Subject rule places it on
// `subject` (none: centred).
[[nodiscard]] Frame start_frame(graphics::Size picture, const device_profiles::DeviceProfile& profile, StartRule rule,
                                const subject::Subject* subject = nullptr);

// A frame of `steps` zoom steps placed on the photo's subject: of the places the view's pixels
// allow, the one nearest where subject::place_frame puts the crop that cuts no face it holds.
[[nodiscard]] Frame subject_frame(graphics::Size picture, const device_profiles::DeviceProfile& profile,
                                  const subject::Subject& subject, int steps);

// The frame laid on a picture of this size at the target: its steps held to what the picture
// allows and its place inside the view, as the zoom bar and a drag would hold them.
[[nodiscard]] FrameGeometry lay_frame(const Frame& frame, graphics::Size picture,
                                      const device_profiles::DeviceProfile& profile);

// The crop a photo of this size is rendered from: its kept frame, or its start frame.
[[nodiscard]] graphics::SourceRect crop_for(const std::optional<Frame>& kept, graphics::Size picture,
                                            const device_profiles::DeviceProfile& profile, StartRule rule,
                                            const subject::Subject* subject = nullptr);

// The window's caption: "Zarvo" alone with a single photo, else the photo's name and its place,
// "Zarvo - beach.jpg (3 of 40)". `index` counts from 0.
[[nodiscard]] std::string caption(const std::string& file_name, std::size_t index, std::size_t count);

class PictureSet {
public:
    PictureSet() = default;
    explicit PictureSet(std::vector<Photo> photos) : photos_(std::move(photos)) {}

    [[nodiscard]] std::size_t size() const { return photos_.size(); }
    [[nodiscard]] bool empty() const { return photos_.empty(); }
    [[nodiscard]] const Photo& photo(std::size_t index) const { return photos_.at(index); }
    [[nodiscard]] std::size_t current() const { return current_; }

    // The ends are plain: nothing wraps round, and a move past an end changes nothing.
    [[nodiscard]] bool can_go_next() const { return current_ + 1 < photos_.size(); }
    [[nodiscard]] bool can_go_previous() const { return current_ > 0 && !photos_.empty(); }
    bool go_next();
    bool go_previous();

    // The photo to read ahead: the next one in the direction of the last move (forward at first).
    [[nodiscard]] std::optional<std::size_t> ahead() const;

    void keep_frame(std::size_t index, const Target& target, const Frame& frame);
    [[nodiscard]] std::optional<Frame> kept_frame(std::size_t index, const Target& target) const;

private:
    std::vector<Photo> photos_;
    std::size_t current_ = 0;
    bool forward_ = true;
    // Only the photos that have been framed have an entry.
    std::map<std::pair<std::size_t, Target>, Frame> frames_;
};

}  // namespace picture_set
