// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/photo_decoder.h"

#include <algorithm>
#include <atomic>

#include "main_window/picture_files.h"
#include "subject/face_finder.h"

struct PhotoDecoder::Job {
    Key key;
    std::string path;
    int filter_index = 3;
    // Set before the job is queued, read by the worker only.
    bool find_subject = false;
    // Cleared by the window when it no longer wants the photo: the worker then skips the decode,
    // or throws the pixels away as soon as it has them.
    std::atomic<bool> wanted{true};
    // Written by the worker until it sets `finished` (release); read by the window only after it
    // has seen `finished` (acquire).
    Decoded result;
    std::atomic<bool> finished{false};
    bool reported = false;  // decode_finished was emitted for it; the window's thread only
};

PhotoDecoder::PhotoDecoder(QObject* parent) : QObject(parent), worker_([this] { work(); }) {}

PhotoDecoder::~PhotoDecoder() {
    for (const std::shared_ptr<Job>& job : jobs_) job->wanted = false;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_all();
    worker_.join();  // the decode under way ends; the queued ones never start
}

void PhotoDecoder::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        run(*job);
        job->finished.store(true, std::memory_order_release);
        // The decoder outlives this thread (its destructor joins it), and a call queued to an
        // object that is then destroyed is dropped.
        QMetaObject::invokeMethod(this, "collect_finished", Qt::QueuedConnection);
    }
}

void PhotoDecoder::run(Job& job) {
    if (!job.wanted) return;
    try {
        picture_files::OpenedPicture opened = picture_files::open_picture_file(job.path, job.filter_index);
        job.result.colour = graphics::ColourTransform::to_srgb(opened.icc_profile);
        if (job.find_subject && job.wanted) {
            job.result.subject = std::make_shared<const subject::Subject>(
                subject::find_subject(opened.picture, subject::detector_faces()));
        }
        job.result.picture = std::move(opened.picture);
    } catch (...) {
        job.result.failure = std::current_exception();
    }
    // Unwanted meanwhile: free the pixels here, before the next decode on this thread starts.
    if (!job.wanted) job.result = Decoded{};
}

void PhotoDecoder::request(const Key& key, const std::string& path, int filter_index, bool find_subject) {
    if (const std::shared_ptr<Job> asked = find(key)) {
        // Asked for without its subject, and the subject is wanted now: it is decoded again
        // with it, and the first request is forgotten.
        if (!find_subject || asked->find_subject) return;
        asked->wanted = false;
        std::erase(jobs_, asked);
        const std::lock_guard lock(mutex_);
        std::erase(queue_, asked);
    }
    auto job = std::make_shared<Job>();
    job->key = key;
    job->path = path;
    job->filter_index = filter_index;
    job->find_subject = find_subject;
    jobs_.push_back(job);
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    work_ready_.notify_one();
}

void PhotoDecoder::collect_finished() {
    int newly_finished = 0;
    for (const std::shared_ptr<Job>& job : jobs_) {
        if (!job->reported && job->finished.load(std::memory_order_acquire)) {
            job->reported = true;
            ++newly_finished;
        }
    }
    // Emitted after the loop: a receiver may ask for or forget photos.
    for (int i = 0; i < newly_finished; ++i) emit decode_finished();
}

void PhotoDecoder::keep_only(const Key* key) {
    std::erase_if(jobs_, [key](const std::shared_ptr<Job>& job) {
        if (key != nullptr && job->key == *key) return false;
        job->wanted = false;
        return true;
    });
    // Forgotten photos still waiting their turn never start.
    const std::lock_guard lock(mutex_);
    std::erase_if(queue_, [](const std::shared_ptr<Job>& job) { return !job->wanted; });
}

std::shared_ptr<PhotoDecoder::Job> PhotoDecoder::find(const Key& key) const {
    const auto found =
        std::find_if(jobs_.begin(), jobs_.end(), [&key](const std::shared_ptr<Job>& job) { return job->key == key; });
    return found == jobs_.end() ? nullptr : *found;
}

bool PhotoDecoder::requested(const Key& key) const { return find(key) != nullptr; }

bool PhotoDecoder::finished(const Key& key) const {
    const std::shared_ptr<Job> job = find(key);
    return job && job->finished.load(std::memory_order_acquire);
}

bool PhotoDecoder::busy() const {
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [](const std::shared_ptr<Job>& job) { return !job->finished.load(std::memory_order_acquire); });
}

PhotoDecoder::Decoded PhotoDecoder::take(const Key& key) {
    const std::shared_ptr<Job> job = find(key);
    if (!job || !job->finished.load(std::memory_order_acquire)) return Decoded{};
    Decoded decoded = std::move(job->result);
    std::erase(jobs_, job);
    return decoded;
}
