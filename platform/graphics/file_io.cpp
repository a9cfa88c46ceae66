#include "platform/graphics/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/errors.h"
#include "platform/graphics/file_io_hooks.h"

namespace graphics {

namespace detail {
WriteFunction write_function = ::write;
}  // namespace detail

namespace {

// The permissions a plain new file would get: 0666 less the umask. Read from /proc so the
// process umask is never changed, not even for a moment.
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

// The temporary file beside the target; removed unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(const std::string& target) : name_(target + ".XXXXXX") {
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

}  // namespace

UniqueFile open_for_reading(const std::string& path) {
    UniqueFile file(std::fopen(path.c_str(), "rb"));
    if (!file) throw Error(messages::cannot_open(path));
    // A folder opens fine on Linux but cannot be read as a file.
    struct stat info {};
    if (fstat(fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode)) throw Error(messages::cannot_open(path));
    return file;
}

void write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) throw Error(messages::cannot_create(path));
    TempFile temp(path);
    if (!temp.created()) throw Error(messages::cannot_create(path));

    // mkstemp makes the file 0600; replacing a file keeps its permissions, a new one gets the usual.
    struct stat old {};
    const mode_t mode =
        (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ? (old.st_mode & 07777) : new_file_mode();
    (void)fchmod(temp.fd(), mode);

    if (!write_all(temp.fd(), bytes)) throw Error(messages::kStreamWrite);
    if (fsync(temp.fd()) != 0) throw Error(messages::kStreamWrite);
    if (!temp.close()) throw Error(messages::kStreamWrite);
    if (std::rename(temp.name().c_str(), path.c_str()) != 0) throw Error(messages::cannot_create(path));
    temp.commit();
}

}  // namespace graphics
