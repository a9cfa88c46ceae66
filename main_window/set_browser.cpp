// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/set_browser.h"

#include <QCoreApplication>
#include <exception>
#include <utility>

std::optional<SetBrowser::Decoded> SetBrowser::open(std::vector<picture_set::Photo> photos) {
    // A new set number goes into the first photo's key. The current set stays in place until that
    // photo decodes. On failure the old set carries on and its read-ahead is asked for again.
    if (photos.empty() || waiting_ || closing_) return std::nullopt;
    const PhotoDecoder::Key first{++last_number_, 0};
    decoder_.keep_only(&first);  // the read-ahead goes before the new photo is decoded
    decoder_.request(first, photos.front().path, photos.front().filter_index, find_subjects_);
    if (!wait_for(first)) return std::nullopt;
    Decoded decoded = decoder_.take(first);
    if (decoded.failure) {
        read_ahead();  // the set open now goes on as it was
        std::rethrow_exception(decoded.failure);
    }
    // The set is replaced only after its first photo has decoded, and shown_ is cleared until
    // showing_current.
    set_ = picture_set::PictureSet(std::move(photos));
    set_number_ = first.set;
    shown_.reset();
    return decoded;
}

bool SetBrowser::move(bool forward) {
    if (waiting_ || closing_) return false;
    // Only the index moves here; clearing shown_ stops frames being kept against the wrong photo
    // before the new one is shown.
    if (!(forward ? set_.go_next() : set_.go_previous())) return false;
    shown_.reset();
    return true;
}

std::optional<SetBrowser::Decoded> SetBrowser::decode_current() {
    if (set_.empty() || waiting_ || closing_) return std::nullopt;
    shown_.reset();
    const std::size_t index = set_.current();
    const PhotoDecoder::Key key = key_of(index);
    decoder_.keep_only(&key);  // a photo read ahead for another place goes before this one is decoded
    const picture_set::Photo& photo = set_.photo(index);
    decoder_.request(key, photo.path, photo.filter_index, find_subjects_);
    if (!wait_for(key)) return std::nullopt;
    Decoded decoded = decoder_.take(key);
    if (decoded.failure) {
        read_ahead();
        std::rethrow_exception(decoded.failure);
    }
    return decoded;
}

void SetBrowser::showing_current() {
    // A caller calls this once the decoded photo is on screen. From then on keep_shown_frame
    // applies to it, and the next photo is read ahead.
    shown_ = set_.current();
    read_ahead();
}

void SetBrowser::keep_shown_frame(const picture_set::Target& target, const picture_set::Frame& frame) {
    // A set of one photo keeps no frames.
    if (set_.size() < 2 || !shown_) return;
    set_.keep_frame(*shown_, target, frame);
}

bool SetBrowser::wait_for(const PhotoDecoder::Key& key) {
    waiting_ = true;
    // The event loop runs without user input, so the window keeps painting while input waits.
    // Setting closing_ ends the wait and makes it return false. While waiting_ is set, open, move
    // and decode_current return at once.
    while (!decoder_.finished(key) && !closing_) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    waiting_ = false;
    return !closing_;
}

void SetBrowser::read_ahead() {
    const std::optional<std::size_t> ahead = set_.ahead();
    if (!ahead) {
        // With no photo ahead, every pending decode is dropped.
        decoder_.keep_only(nullptr);
        return;
    }
    const PhotoDecoder::Key key = key_of(*ahead);
    decoder_.keep_only(&key);
    const picture_set::Photo& photo = set_.photo(*ahead);
    decoder_.request(key, photo.path, photo.filter_index, find_subjects_);
}
