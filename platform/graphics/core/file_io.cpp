// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io_hooks.h"

namespace graphics {

namespace detail {
WriteFunction write_function = ::write;
OpenedFunction opened_for_reading = nullptr;
}  // namespace detail

namespace {

// The permissions a plain new file would get: 0666 less the umask. Read from /proc where it
// tells it; elsewhere the only way to read the umask is to set it, so it is changed for a
// moment and put back.
mode_t new_file_mode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            try {
                return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
            } catch (const std::exception&) {
                break;
            }
        }
    }
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

// The temporary file in the target's folder, under a short name of fixed length whatever the
// target is called, so any name the file system takes can be saved. Removed unless renamed.
class TempFile {
public:
    explicit TempFile(const std::string& folder) : name_(folder + "/.save-XXXXXX") {
        std::vector<char> buffer(name_.begin(), name_.end());
        buffer.push_back('\0');
        fd_ = mkostemp(buffer.data(), O_CLOEXEC);
        if (fd_ >= 0) name_.assign(buffer.data());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_ && created()) ::unlink(name_.c_str());
    }

    [[nodiscard]] bool created() const { return fd_ >= 0 || closed_; }
    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] const std::string& name() const { return name_; }

    [[nodiscard]] bool close() {
        const int fd = fd_;
        fd_ = -1;
        closed_ = true;
        return ::close(fd) == 0;
    }
    void commit() { committed_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool closed_ = false;
    bool committed_ = false;
};

[[nodiscard]] bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = detail::write_function(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a path names once symbolic links are followed: saving through a link (onto a memory
// card, say) must update the file it points to and keep the link. A link whose file does not
// exist yet names the file to create, as writing through it in place would.
std::string follow_links(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit on links in a row
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::vector<char> target(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size() - 1);
        if (n <= 0) return current;
        const std::string link(target.data(), static_cast<std::size_t>(n));
        const std::size_t slash = current.find_last_of('/');
        current = (link.front() == '/' || slash == std::string::npos) ? link : current.substr(0, slash + 1) + link;
    }
    throw Error(messages::cannot_create(path));  // a loop of links
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes into the existing file itself: for a folder we may not add files to. The bytes are all
// encoded by now, so only the write itself can fail.
void write_in_place(const std::string& file, const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw Error(messages::cannot_create(path));
    const bool written = write_all(fd, bytes) && fsync(fd) == 0;
    if (::close(fd) != 0 || !written) throw Error(messages::kStreamWrite);
}

}  // namespace

UniqueFile open_for_reading(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, forever if none comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw Error(messages::cannot_open(path));
    struct stat info {};
    // A folder opens fine on Linux but cannot be read as a file.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw Error(messages::cannot_open(path));
    }
    // From here reads wait as usual: a pipe with a writer is read as it comes, and one without
    // a writer reads as an empty file at once.
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        throw Error(messages::cannot_open(path));
    }
    UniqueFile file(fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        throw Error(messages::cannot_open(path));
    }
    if (detail::opened_for_reading != nullptr) detail::opened_for_reading(path);
    return file;
}

void write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) throw Error(messages::cannot_create(path));
    const std::string file = follow_links(path);

    struct stat old {};
    const bool replacing = ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A file its owner protected stays as it is, as writing it in place would leave it.
    if (replacing && ::access(file.c_str(), W_OK) != 0) throw Error(messages::cannot_create(path));

    TempFile temp(folder_of(file));
    if (!temp.created()) {
        if (replacing) return write_in_place(file, path, bytes);
        throw Error(messages::cannot_create(path));
    }

    // mkstemp makes the file 0600; replacing a file keeps its permissions, a new one gets the usual.
    (void)fchmod(temp.fd(), replacing ? (old.st_mode & 07777) : new_file_mode());

    if (!write_all(temp.fd(), bytes)) throw Error(messages::kStreamWrite);
    if (fsync(temp.fd()) != 0) throw Error(messages::kStreamWrite);
    if (!temp.close()) throw Error(messages::kStreamWrite);
    if (std::rename(temp.name().c_str(), file.c_str()) != 0) throw Error(messages::cannot_create(path));
    temp.commit();
}

std::vector<std::uint8_t> read_whole_file(const std::string& path, std::uint64_t max_bytes) {
    const UniqueFile file = open_for_reading(path);
    return read_whole_file(file.get(), max_bytes);
}

std::vector<std::uint8_t> read_whole_file(std::FILE* file, std::uint64_t max_bytes) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + got > max_bytes) throw Error(messages::kOutOfResources);
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    if (std::ferror(file) != 0) throw Error(messages::kStreamRead);
    return bytes;
}

}  // namespace graphics
