// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/bitmap.h"
#include "subject/subject.h"

// Decodes photos on a worker thread while the window goes on painting. One decode runs at a
// time, so at most the photo on screen and one more are ever held in memory. The worker touches
// nothing but its own job; the window takes a result on its own thread once it is complete.
// Jobs reach the worker through a std::mutex and results come back through an atomic flag, so
// ThreadSanitizer sees every hand-over (Qt's own locks are invisible to it); the queued call
// that wakes the window carries no data.
class PhotoDecoder : public QObject {
    Q_OBJECT
public:
    // Which photo a decode is for: the set it belongs to (each set opened gets a new number) and
    // its place in that set. A result is only ever handed out for the key it was asked for.
    struct Key {
        std::uint64_t set = 0;
        std::size_t index = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // A finished decode: the upright pixels with their conversion to sRGB (null: sRGB already)
    // and, when it was asked for, the photo's subject; or the failure Open would report for the
    // file.
    struct Decoded {
        graphics::Bitmap picture;
        std::shared_ptr<const graphics::ColourTransform> colour;
        std::shared_ptr<const subject::Subject> subject;  // null: not asked for
        std::exception_ptr failure;
    };

    explicit PhotoDecoder(QObject* parent = nullptr);
    // Waits for the decode under way, if any: its result is thrown away.
    ~PhotoDecoder() override;
    PhotoDecoder(const PhotoDecoder&) = delete;
    PhotoDecoder& operator=(const PhotoDecoder&) = delete;

    // Starts decoding the photo unless it is already asked for (decoding, waiting its turn or
    // finished). With `find_subject` the worker also finds the photo's subject, on a reduced copy
    // it makes right after the decode (the face detector is loaded there on first use); a photo
    // asked for again with it, after a request without, has it found too.
    void request(const Key& key, const std::string& path, int filter_index, bool find_subject = false);

    // Forgets every decode but the one for `key` (none: forgets all). Finished pixels are freed
    // at once; a decode under way throws its pixels away when it ends, before the next starts.
    void keep_only(const Key* key);

    [[nodiscard]] bool requested(const Key& key) const;
    [[nodiscard]] bool finished(const Key& key) const;
    // Some photo asked for is still being decoded or waits its turn.
    [[nodiscard]] bool busy() const;

    // Hands out a finished decode and forgets it. Only for a key that is finished().
    [[nodiscard]] Decoded take(const Key& key);

signals:
    // A decode has finished (the window then asks finished() for the photo it waits for).
    void decode_finished();

private:
    struct Job;
    static void run(Job& job);
    void work();
    Q_INVOKABLE void collect_finished();
    [[nodiscard]] std::shared_ptr<Job> find(const Key& key) const;

    std::vector<std::shared_ptr<Job>> jobs_;  // asked for and not forgotten; the window's thread only

    std::mutex mutex_;  // guards queue_ and stopping_
    std::condition_variable work_ready_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread worker_;  // last: started once everything above exists
};
