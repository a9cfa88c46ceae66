#include "main_window/photo_decoder.h"

#include <algorithm>

#include "main_window/picture_files.h"
#include "platform/graphics/errors.h"

struct PhotoDecoder::Job {
    Key key;
    std::string path;
    int filter_index = 3;
    // Cleared by the window when it no longer wants the photo: the worker then skips the decode,
    // or throws the pixels away as soon as it has them.
    std::atomic<bool> wanted{true};
    // Written by the worker only, then read by the window only once the worker has posted it.
    Decoded result;
    bool done = false;  // the window's thread only
};

PhotoDecoder::PhotoDecoder(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
    pool_.setObjectName(QStringLiteral("photo decoder"));
}

PhotoDecoder::~PhotoDecoder() {
    for (const std::shared_ptr<Job>& job : jobs_) job->wanted = false;
    pool_.waitForDone();
}

void PhotoDecoder::run(Job& job) {
    if (!job.wanted) return;
    try {
        picture_files::OpenedPicture opened = picture_files::open_picture_file(job.path, job.filter_index);
        if (opened.picture.empty()) throw graphics::Error(graphics::messages::kEmptyPicture);
        job.result.colour = graphics::ColourTransform::to_srgb(opened.icc_profile);
        job.result.picture = std::move(opened.picture);
    } catch (...) {
        job.result.failure = std::current_exception();
    }
    // Unwanted meanwhile: free the pixels here, before the next decode on this thread starts.
    if (!job.wanted) job.result = Decoded{};
}

void PhotoDecoder::request(const Key& key, const std::string& path, int filter_index) {
    if (find(key)) return;
    auto job = std::make_shared<Job>();
    job->key = key;
    job->path = path;
    job->filter_index = filter_index;
    jobs_.push_back(job);
    pool_.start([this, job] {
        run(*job);
        // The decoder outlives every job (its destructor waits for them), and a call posted to
        // an object that is then destroyed is dropped.
        QMetaObject::invokeMethod(
            this, [this, job] { on_finished(job); }, Qt::QueuedConnection);
    });
}

void PhotoDecoder::on_finished(const std::shared_ptr<Job>& job) {
    job->done = true;
    if (std::find(jobs_.begin(), jobs_.end(), job) == jobs_.end()) return;  // forgotten meanwhile
    emit decode_finished();
}

void PhotoDecoder::keep_only(const Key* key) {
    std::erase_if(jobs_, [key](const std::shared_ptr<Job>& job) {
        if (key != nullptr && job->key == *key) return false;
        job->wanted = false;
        return true;
    });
}

std::shared_ptr<PhotoDecoder::Job> PhotoDecoder::find(const Key& key) const {
    const auto found =
        std::find_if(jobs_.begin(), jobs_.end(), [&key](const std::shared_ptr<Job>& job) { return job->key == key; });
    return found == jobs_.end() ? nullptr : *found;
}

bool PhotoDecoder::requested(const Key& key) const { return find(key) != nullptr; }

bool PhotoDecoder::finished(const Key& key) const {
    const std::shared_ptr<Job> job = find(key);
    return job && job->done;
}

bool PhotoDecoder::busy() const {
    return std::any_of(jobs_.begin(), jobs_.end(), [](const std::shared_ptr<Job>& job) { return !job->done; });
}

PhotoDecoder::Decoded PhotoDecoder::take(const Key& key) {
    const std::shared_ptr<Job> job = find(key);
    if (!job || !job->done) return Decoded{};
    Decoded decoded = std::move(job->result);
    std::erase(jobs_, job);
    return decoded;
}
