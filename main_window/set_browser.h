// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "main_window/photo_decoder.h"
#include "main_window/picture_set.h"

// The set of photos the window shows and the decode it waits for: opening a set, moving through
// it, the photo on screen, the read-ahead, and the one guard that refuses a new request while a
// decode is waited for. No widget: the window asks, shows what comes back, and says which
// photo it put on screen.
class SetBrowser {
public:
    using Decoded = PhotoDecoder::Decoded;

    [[nodiscard]] const picture_set::PictureSet& set() const { return set_; }
    // The photo of the set whose pixels and frame are on screen.
    [[nodiscard]] std::optional<std::size_t> shown() const { return shown_; }
    // A decode is waited for: every new request is refused until it is there.
    [[nodiscard]] bool waiting() const { return waiting_; }
    // A photo is being read ahead (or waited for).
    [[nodiscard]] bool reading_ahead() const { return decoder_.busy(); }

    // Whether each photo's subject is found with its decode (Device > Start on Subject), from the
    // next request on.
    void find_subjects(bool on) { find_subjects_ = on; }

    // The window is closing: a wait under way gives up, and none starts.
    void close() { closing_ = true; }

    // Opens the photos as a new set once its first photo is decoded, and gives that photo back
    // to be shown. Until then, and for good when the decode fails, the set open now stays as it
    // was (its photos, place, kept frames and photo on screen); the failure is then thrown as
    // Open reports it. Nothing is given back, and nothing changes, for no photos, while another
    // decode is waited for, or when the window closes meanwhile.
    [[nodiscard]] std::optional<Decoded> open(std::vector<picture_set::Photo> photos);

    // Moves to the next or the previous photo: false (nothing changed) at an end or while a
    // decode is waited for. The photo on screen then belongs to no place until the new current
    // photo is decoded and shown.
    [[nodiscard]] bool move(bool forward);

    // Decodes the current photo (or takes it from the read-ahead), waiting for it. Nothing when
    // the window closes meanwhile; throws the photo's failure (the next one is read ahead first).
    [[nodiscard]] std::optional<Decoded> decode_current();

    // The window has put the current photo on screen: the next one in the direction of travel
    // is decoded while the user frames this one.
    void showing_current();

    // The photo on screen keeps this frame for the target (a single photo has nowhere to come
    // back from, so it keeps none).
    void keep_shown_frame(const picture_set::Target& target, const picture_set::Frame& frame);

private:
    [[nodiscard]] PhotoDecoder::Key key_of(std::size_t index) const { return {set_number_, index}; }
    // Waits for a photo's decode, the window painting meanwhile (the user's input waits until the
    // photo is there). False when the window closes first.
    [[nodiscard]] bool wait_for(const PhotoDecoder::Key& key);
    void read_ahead();

    picture_set::PictureSet set_;
    std::uint64_t set_number_ = 0;      // the set open now
    std::uint64_t last_number_ = 0;     // a new number for each set asked for, opened or not
    std::optional<std::size_t> shown_;  // the photo of the set on screen
    bool waiting_ = false;
    bool closing_ = false;
    bool find_subjects_ = false;
    PhotoDecoder decoder_;
};
