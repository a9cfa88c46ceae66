// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/set_saving.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "main_window/picture_files.h"
#include "main_window/set_folder.h"
#include "main_window/set_naming.h"
#include "main_window/set_saving_dialogs.h"
#include "platform/forms/report.h"
#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"
#include "subject/face_finder.h"

namespace set_saving {

namespace {

// Two workers, one photo each: both cores busy, and never more than two photos' pixels at once.
constexpr int kPhotosInFlight = 2;

template <typename Script>
Script& script_of() {
    static Script script;
    return script;
}

[[nodiscard]] QString display_name(const std::string& native) { return QFile::decodeName(native.c_str()); }

// How Save Set asks whether its folder takes files (tests put their own in, see set_write_probe).
set_folder::WriteProbe& write_probe() {
    static set_folder::WriteProbe probe = set_folder::probe_write;
    return probe;
}

// ---- Writing the set -------------------------------------------------------------------------

// One file to write: which photo, where, and the name the lists show for it.
struct Job {
    std::size_t photo = 0;
    std::string target_path;
    QString label;
};

// What became of one photo: the report's message when it failed; empty when it was written, or
// dropped after Cancel before its file was begun.
struct Outcome {
    std::string error;
    bool written = false;
    bool write_failed = false;  // the photo was read, its file could not be written
};

// Runs on a worker: it reads the photo and the target, which nobody changes meanwhile, and the
// Cancel flag.
Outcome write_one(const PhotoToSave& photo, const SetTarget& target, FileType type, const std::string& target_path,
                  const std::atomic<bool>& cancelled) {
    Outcome outcome;
    if (cancelled.load()) return outcome;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = wallpaper_file_bytes(photo, target, type);
    } catch (const std::exception& e) {
        outcome.error = e.what();
        return outcome;
    }
    // Cancel stops before a file is begun; a file begun is finished (and is never partial).
    if (cancelled.load()) return outcome;
    try {
        graphics::write_file_atomically(target_path, bytes);
        outcome.written = true;
    } catch (const std::exception& e) {
        outcome.error = e.what();
        outcome.write_failed = true;
    }
    return outcome;
}

// Writes the jobs on two worker threads while the window's thread runs the progress dialog,
// hands out the jobs and takes each result. Returns the failure lines in the set's order.
//
// The window's thread decides what starts: it hands out a job only while fewer than two are
// in flight, and none after Cancel. Jobs and results cross between threads under `mutex_`; an
// eventfd only wakes the window's event loop to take the results. (Standard locks rather than
// Qt's, so ThreadSanitizer sees every hand-over.)
class SetWriter {
public:
    SetWriter(QWidget* owner, const std::vector<PhotoToSave>& photos, const SetTarget& target, FileType type,
              std::vector<Job> jobs, std::string folder)
        : photos_(photos),
          target_(target),
          type_(type),
          jobs_(std::move(jobs)),
          folder_(std::move(folder)),
          form_(owner) {
        form_.Bar->setRange(0, static_cast<int>(jobs_.size()));
        form_.setWindowModality(Qt::WindowModal);
        QObject::connect(form_.Buttons, &QDialogButtonBox::rejected, &form_, [this] { cancel(); });
    }
    ~SetWriter() {
        cancelled_.store(true);  // on an early way out, stop after the files being written
        join_workers();
        if (wake_ >= 0) ::close(wake_);
    }
    SetWriter(const SetWriter&) = delete;
    SetWriter& operator=(const SetWriter&) = delete;

    [[nodiscard]] QStringList run() {
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ < 0) throw graphics::Error(graphics::messages::kOutOfResources);
        QSocketNotifier notifier(wake_, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &form_, [this] { take_results(); });

        const std::size_t workers = std::min(jobs_.size(), std::size_t{kPhotosInFlight});
        for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
        start_more();
        if (!SaveSetProgress::script()) form_.show();
        show_progress();
        if (!all_answered()) loop_.exec();
        if (!all_answered()) {
            // The loop was ended from outside (the application is quitting): stop after the
            // files being written, and take what the workers gave back.
            cancelled_.store(true);
            join_workers();
            take_results();
        }
        form_.hide();

        QStringList lines;
        for (const auto& [index, line] : failures_) lines << line;
        return lines;
    }

    // The failure that stopped the save (the disk filled, the folder went); empty when none did.
    [[nodiscard]] const std::string& stopped_by() const { return stopped_by_; }
    [[nodiscard]] std::size_t written() const { return written_; }

private:
    // One worker: runs the jobs handed to it until it is told to close.
    void work() {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex_);
                handed_out_.wait(lock, [this] { return closing_ || !queue_.empty(); });
                if (closing_) return;
                index = queue_.front();
                queue_.pop_front();
            }
            const Job& job = jobs_[index];
            Outcome outcome = write_one(photos_[job.photo], target_, type_, job.target_path, cancelled_);
            {
                const std::lock_guard lock(mutex_);
                results_.emplace_back(index, std::move(outcome));
            }
            const std::uint64_t one = 1;
            const ssize_t woken = ::write(wake_, &one, sizeof one);
            static_cast<void>(woken);  // the counter only wakes the window's thread; it cannot fill
        }
    }

    void join_workers() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        handed_out_.notify_all();
        for (std::thread& worker : workers_) {
            if (worker.joinable()) worker.join();
        }
    }

    // Hands out jobs until two are in flight; none after Cancel.
    void start_more() {
        std::vector<std::size_t> handed;
        while (!cancelled_.load() && next_ < jobs_.size() && in_flight_.size() < std::size_t{kPhotosInFlight}) {
            in_flight_.insert(next_);
            handed.push_back(next_++);
        }
        if (handed.empty()) return;
        {
            const std::lock_guard lock(mutex_);
            queue_.insert(queue_.end(), handed.begin(), handed.end());
        }
        handed_out_.notify_all();
    }

    // When a worker has given results back: counts them, shows the progress (where Cancel may
    // come), then hands out what is next.
    void take_results() {
        std::uint64_t count = 0;
        const ssize_t drained = ::read(wake_, &count, sizeof count);
        static_cast<void>(drained);  // nothing to read when the results were taken already
        std::vector<std::pair<std::size_t, Outcome>> taken;
        {
            const std::lock_guard lock(mutex_);
            taken.swap(results_);
        }
        if (taken.empty()) return;
        for (const auto& [index, outcome] : taken) {
            in_flight_.erase(index);
            ++done_;
            if (outcome.written) ++written_;
            if (outcome.write_failed && stops_the_save(outcome.error)) {
                // One report for the whole save: no photo starts after it, and the failures of
                // the files in flight with it are the same failure again.
                if (stopped_by_.empty()) stopped_by_ = outcome.error;
                cancelled_.store(true);
                continue;
            }
            if (!outcome.error.empty() && stopped_by_.empty()) {
                failures_[index] = jobs_[index].label + QStringLiteral(": ") +
                                   QString::fromStdString(forms::report_text(outcome.error));
            }
        }
        if (!all_answered()) show_progress();
        start_more();
        if (all_answered()) loop_.quit();
    }

    // A file that could not be written stops the save when every file after it would fail the
    // same way: the disk is full, or the folder no longer takes files (a card pulled). One file
    // that cannot be created (a folder standing under its name) is only listed.
    [[nodiscard]] bool stops_the_save(const std::string& error) const {
        return error == graphics::messages::kStreamWrite || !set_folder::still_writable(folder_, write_probe());
    }

    void cancel() {
        if (cancelled_.exchange(true)) return;
        form_.Buttons->setEnabled(false);
        if (all_answered()) {
            loop_.quit();
            return;
        }
        show_progress();
    }

    // No job is in flight and none will start.
    [[nodiscard]] bool all_answered() const {
        return in_flight_.empty() && (cancelled_.load() || next_ >= jobs_.size());
    }

    void show_progress() {
        const std::size_t shown = in_flight_.empty() ? std::min(next_, jobs_.size() - 1) : *in_flight_.begin();
        form_.Photo->setText(jobs_[shown].label);
        form_.Count->setText(cancelled_.load() ? QStringLiteral("Stopping after the file being written")
                                               : QStringLiteral("%1 of %2").arg(shown + 1).arg(jobs_.size()));
        form_.Bar->setValue(static_cast<int>(done_));
        form_.Bar->setAccessibleDescription(form_.Photo->text() + QStringLiteral(", ") + form_.Count->text());
        if (const SaveSetProgress::Script& script = SaveSetProgress::script()) script(form_);
    }

    // Read by the workers, never changed while they run.
    const std::vector<PhotoToSave>& photos_;
    const SetTarget target_;
    const FileType type_;
    const std::vector<Job> jobs_;
    const std::string folder_;
    std::atomic<bool> cancelled_{false};

    // Shared under mutex_.
    std::mutex mutex_;
    std::condition_variable handed_out_;
    std::deque<std::size_t> queue_;                         // handed out, not yet taken by a worker
    std::vector<std::pair<std::size_t, Outcome>> results_;  // given back, not yet taken
    bool closing_ = false;                                  // the workers are to end
    int wake_ = -1;  // the eventfd the workers wake the window's thread with (set before they start)

    // The window's thread only.
    std::size_t next_ = 0;             // the first job not yet handed out
    std::set<std::size_t> in_flight_;  // handed out, result not yet taken
    std::size_t done_ = 0;
    std::map<std::size_t, QString> failures_;  // by the set's order, whatever order they came in
    std::size_t written_ = 0;
    std::string stopped_by_;
    QEventLoop loop_;
    SaveSetProgress::Form form_;
    std::vector<std::thread> workers_;
};

// The set's own photos: no file of the set is ever written over one. Each by its canonical path
// (so links count), and by its folder with its name's folded key, since on a file system that
// ignores case "Beach.JPG" is the file "beach.jpg" would write.
class OwnPhotos {
public:
    explicit OwnPhotos(const std::vector<PhotoToSave>& photos) {
        for (const PhotoToSave& photo : photos) {
            std::error_code error;
            const std::filesystem::path canonical = std::filesystem::weakly_canonical(photo.path, error);
            if (error) continue;
            paths_.insert(canonical);
            folded_.insert({canonical.parent_path(), set_naming::fold_case(canonical.filename().string())});
        }
    }

    [[nodiscard]] bool contains(const std::filesystem::path& folder, const std::string& name) const {
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder / name, error);
        if (!error && paths_.contains(canonical)) return true;
        const std::filesystem::path canonical_folder = std::filesystem::weakly_canonical(folder, error);
        return !error && folded_.contains({canonical_folder, set_naming::fold_case(name)});
    }

private:
    std::set<std::filesystem::path> paths_;
    std::set<std::pair<std::filesystem::path, std::string>> folded_;
};

// The names that stand in the folder, by their folded keys: on a memory card a name that
// differs from ours only in case is the same file.
[[nodiscard]] std::map<std::string, std::string> standing_names(const std::filesystem::path& folder) {
    std::map<std::string, std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        names.emplace(set_naming::fold_case(name), name);
    }
    return names;
}

// How the end of a save with skipped files reads: "3 files were written; 2 that exist already
// were skipped.", or, with nothing written, "All 12 files exist already; nothing was written."
[[nodiscard]] QString skipped_summary(std::size_t written, std::size_t skipped) {
    if (written == 0) {
        return skipped == 1 ? QStringLiteral("The file exists already; nothing was written.")
                            : QStringLiteral("All %1 files exist already; nothing was written.").arg(skipped);
    }
    const QString wrote =
        written == 1 ? QStringLiteral("1 file was written") : QStringLiteral("%1 files were written").arg(written);
    const QString passed = skipped == 1 ? QStringLiteral("1 that exists already was skipped")
                                        : QStringLiteral("%1 that exist already were skipped").arg(skipped);
    return wrote + QStringLiteral("; ") + passed + QStringLiteral(".");
}

}  // namespace

// ---- The dialogs -----------------------------------------------------------------------------

SaveSetDialog::Form::Form(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Save Set"));
    setModal(true);
    Folder = new QLineEdit(this);
    Browse = new QPushButton(QStringLiteral("&Browse..."), this);
    Type = new QComboBox(this);
    for (const picture_files::OutputType& type : picture_files::output_types()) {
        Type->addItem(QStringLiteral("%1 (*.%2)")
                          .arg(QString::fromUtf8(type.caption.data(), static_cast<qsizetype>(type.caption.size())),
                               QString::fromUtf8(type.extensions.front().data(),
                                                 static_cast<qsizetype>(type.extensions.front().size()))));
    }
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK needs a folder.
    connect(Folder, &QLineEdit::textChanged, this, [this](const QString& text) {
        Buttons->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
    });
    connect(Browse, &QPushButton::clicked, this, [this] {
        const QString chosen =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Save Set"), Folder->text(),
                                              QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (!chosen.isEmpty()) Folder->setText(chosen);
    });

    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(Folder, 1);
    folder_row->addWidget(Browse);
    // The folder's field is a row of two: its label names the line edit (a label given only a
    // layout has no buddy, and would show its "&").
    auto* folder_label = new QLabel(QStringLiteral("&Folder"), this);
    folder_label->setBuddy(Folder);
    Browse->setAccessibleDescription(QStringLiteral("Choose the folder"));
    auto* fields = new QFormLayout;
    fields->addRow(folder_label, folder_row);
    fields->addRow(QStringLiteral("&Type"), Type);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Buttons);
    setMinimumWidth(420);
}

void SaveSetDialog::set_script(Script replacement) { script_of<Script>() = std::move(replacement); }

bool SaveSetDialog::Execute(QWidget* owner) {
    Form form(owner);
    form.Folder->setText(Folder);
    form.Type->setCurrentIndex(static_cast<int>(Type));
    form.Folder->setFocus(Qt::OtherFocusReason);

    const Script& script = script_of<Script>();
    const bool confirmed = script ? script(form) : form.exec() == QDialog::Accepted;
    const QString folder = form.Folder->text().trimmed();
    if (!confirmed || folder.isEmpty()) return false;
    Folder = folder;
    Type = static_cast<FileType>(std::max(form.Type->currentIndex(), 0));
    return true;
}

set_naming::ExistingFiles ExistingFilesQuestion::ask(QWidget* owner, const QStringList& names, const QString& folder) {
    constexpr qsizetype kNamesShown = 10;
    QString text = names.size() == 1
                       ? QStringLiteral("This file already exists in %1:\n").arg(folder)
                       : QStringLiteral("%1 of the files already exist in %2:\n").arg(names.size()).arg(folder);
    for (qsizetype i = 0; i < std::min(names.size(), kNamesShown); ++i) text += QStringLiteral("\n") + names[i];
    if (names.size() > kNamesShown) text += QStringLiteral("\n...and %1 more").arg(names.size() - kNamesShown);

    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton, owner);
    box.setInformativeText(QStringLiteral("Replace them all, skip them, or cancel Save Set?"));
    // A reader hears the question with the box, and its list with the buttons that answer it.
    box.setAccessibleName(QStringLiteral("Files already exist"));
    box.setAccessibleDescription(text + QLatin1Char('\n') + box.informativeText());
    if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        icon->setAccessibleName(QStringLiteral("Question"));
    }
    QPushButton* replace = box.addButton(QStringLiteral("&Replace All"), QMessageBox::DestructiveRole);
    QPushButton* skip = box.addButton(QStringLiteral("&Skip"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(skip);
    box.setEscapeButton(QMessageBox::Cancel);

    if (const Script& script = script_of<Script>()) return script(box);
    box.exec();
    if (box.clickedButton() == replace) return set_naming::ExistingFiles::ReplaceAll;
    if (box.clickedButton() == skip) return set_naming::ExistingFiles::Skip;
    return set_naming::ExistingFiles::Cancel;
}

void ExistingFilesQuestion::set_script(Script replacement) { script_of<Script>() = std::move(replacement); }

SaveSetProgress::Form::Form(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Save Set"));
    Photo = new QLabel(this);
    Count = new QLabel(this);
    Bar = new QProgressBar(this);
    // The bar is named by the count above it, and says which photo is written.
    Bar->setAccessibleName(QStringLiteral("Saving the set"));
    Count->setBuddy(Bar);
    Photo->setBuddy(Bar);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Photo);
    layout->addWidget(Count);
    layout->addWidget(Bar);
    layout->addWidget(Buttons);
    setMinimumWidth(320);
}

void SaveSetProgress::Form::reject() { Buttons->button(QDialogButtonBox::Cancel)->click(); }

void SaveSetProgress::set_script(Script replacement) { script_of<Script>() = std::move(replacement); }
const SaveSetProgress::Script& SaveSetProgress::script() { return script_of<Script>(); }

FailureList::Form::Form(QWidget* owner, const QStringList& lines) : QDialog(owner) {
    setWindowTitle(QApplication::applicationName());
    Summary = new QLabel(lines.size() == 1 ? QStringLiteral("One photo was not saved:")
                                           : QStringLiteral("%1 photos were not saved:").arg(lines.size()),
                         this);
    List = new QPlainTextEdit(lines.join(QLatin1Char('\n')), this);
    List->setReadOnly(true);
    List->setLineWrapMode(QPlainTextEdit::NoWrap);
    List->setAccessibleName(QStringLiteral("Photos not saved"));
    Summary->setBuddy(List);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(List);
    layout->addWidget(Buttons);
    resize(480, 260);
}

void FailureList::show(QWidget* owner, const QStringList& lines) {
    Form form(owner, lines);
    if (const Script& script = script_of<Script>()) {
        script(form);
        return;
    }
    form.exec();
}

void FailureList::set_script(Script replacement) { script_of<Script>() = std::move(replacement); }

void SaveSetNotice::show(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok, owner);
    if (const Script& script = script_of<Script>()) {
        script(box);
        return;
    }
    box.exec();
}

void SaveSetNotice::set_script(Script replacement) { script_of<Script>() = std::move(replacement); }

void set_write_probe(set_folder::WriteProbe probe) {
    write_probe() = probe ? std::move(probe) : set_folder::WriteProbe(set_folder::probe_write);
}

// ---- Save Set --------------------------------------------------------------------------------

const picture_files::OutputType& output_type(FileType type) {
    return picture_files::output_types()[static_cast<std::size_t>(type)];
}

std::string extension_of(FileType type) { return "." + std::string(output_type(type).extensions.front()); }

std::vector<std::uint8_t> wallpaper_file_bytes(const PhotoToSave& photo, const SetTarget& target, FileType type) {
    graphics::Bitmap wallpaper;
    {
        const picture_files::OpenedPicture opened = picture_files::open_picture_file(photo.path, photo.filter_index);
        const graphics::Size size{opened.picture.width(), opened.picture.height()};
        const graphics::SourceRect crop =
            photo.crop_on_subject
                ? photo.crop_on_subject(size, subject::find_subject(opened.picture, subject::detector_faces()))
                : photo.crop_for(size);
        picture_files::render_wallpaper(wallpaper, opened.picture, crop, target.output_width, target.output_height,
                                        target.smooth, graphics::ColourTransform::to_srgb(opened.icc_profile));
    }  // the photo's pixels go before the encoding
    return output_type(type).encode(wallpaper);
}

void save_set(QWidget* parent, const std::vector<PhotoToSave>& photos, const SetTarget& target) {
    if (photos.empty() || target.output_width <= 0 || target.output_height <= 0) return;
    static SaveSetDialog dialog;  // remembers the folder and type for the rest of the run
    if (dialog.Folder.isEmpty()) dialog.Folder = QFileInfo(display_name(photos.front().path)).absolutePath();
    if (!dialog.Execute(parent)) return;

    const std::string native_folder = QFile::encodeName(dialog.Folder).toStdString();
    // Before any photo is decoded: a folder that cannot take the files is one report.
    set_folder::prepare(native_folder, write_probe());
    const std::filesystem::path folder(native_folder);
    const FileType type = dialog.Type;
    std::vector<std::string> paths;
    paths.reserve(photos.size());
    for (const PhotoToSave& photo : photos) paths.push_back(photo.path);
    const OwnPhotos own(photos);
    const std::vector<std::string> names =
        set_naming::file_names_for(paths, target.output_width, target.output_height, extension_of(type),
                                   [&](const std::string& name) { return own.contains(folder, name); });

    // A file stands under our name when one of the folder's names has the same folded key: the
    // question names it as it stands, and nothing it does not name is ever replaced.
    const std::map<std::string, std::string> in_folder = standing_names(folder);
    std::vector<bool> exists(names.size());
    QStringList standing;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto found = in_folder.find(set_naming::fold_case(names[i]));
        exists[i] = found != in_folder.end();
        if (exists[i]) standing << display_name(found->second);
    }
    const set_naming::ExistingFiles answer = standing.isEmpty()
                                                 ? set_naming::ExistingFiles::ReplaceAll
                                                 : ExistingFilesQuestion::ask(parent, standing, dialog.Folder);
    if (answer == set_naming::ExistingFiles::Cancel) return;

    std::vector<Job> jobs;
    for (const std::size_t i : set_naming::files_to_write(exists, answer)) {
        jobs.push_back({i, (folder / names[i]).string(), QFileInfo(display_name(photos[i].path)).fileName()});
    }
    const std::size_t skipped = names.size() - jobs.size();
    if (jobs.empty()) {
        SaveSetNotice::show(parent, skipped_summary(0, skipped));
        return;
    }

    const std::size_t to_write = jobs.size();
    SetWriter writer(parent, photos, target, type, std::move(jobs), native_folder);
    const QStringList failures = writer.run();
    if (!writer.stopped_by().empty()) {
        // One report for the save that stopped, whatever else was listed before it.
        forms::show_report(QStringLiteral("Save Set stopped: %1. %2 of %3 files were written")
                               .arg(QString::fromStdString(writer.stopped_by()))
                               .arg(writer.written())
                               .arg(to_write)
                               .toStdString());
        return;
    }
    if (skipped > 0) SaveSetNotice::show(parent, skipped_summary(writer.written(), skipped));
    if (!failures.isEmpty()) FailureList::show(parent, failures);
}

}  // namespace set_saving
