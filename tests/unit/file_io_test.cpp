#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/errors.h"
#include "platform/graphics/file_io.h"
#include "platform/graphics/file_io_hooks.h"

using namespace graphics;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_plain(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names in the folder that are neither the target nor planned by the test: a leftover temp file.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

class FileIo : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/file_io_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        detail::write_function = ::write;
        if (!mount_.empty()) umount2(mount_.c_str(), MNT_DETACH);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            std::error_code ignored;
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(dir_);
    }

    std::string dir_;
    std::string mount_;
};

TEST_F(FileIo, CreatesANewFile) {
    const std::string path = dir_ + "/wall.bmp";
    write_file_atomically(path, kNew);
    EXPECT_EQ(read_all(path), kNew);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"wall.bmp"});
}

TEST_F(FileIo, NewFileGetsTheUsualPermissions) {
    const mode_t old_mask = umask(027);
    const std::string path = dir_ + "/wall.bmp";
    write_file_atomically(path, kNew);
    umask(old_mask);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(FileIo, ReplacesAnExistingFileAndKeepsItsPermissions) {
    const std::string path = dir_ + "/wall.bmp";
    write_plain(path, Bytes(5000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    write_file_atomically(path, kNew);
    EXPECT_EQ(read_all(path), kNew);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"wall.bmp"});
}

TEST_F(FileIo, WritesNothingForNoBytes) {
    const std::string path = dir_ + "/empty.bmp";
    write_file_atomically(path, {});
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(FileIo, WritesALargeFileWhole) {
    Bytes big(3'000'000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    const std::string path = dir_ + "/big.bmp";
    write_file_atomically(path, big);
    EXPECT_EQ(read_all(path), big);
}

// One failure situation: how to set it up, the path to write, and the message expected.
struct Failure {
    std::string name;
    // Prepares the folder and returns the target path (relative names are made absolute by the test).
    std::function<std::string(FileIo&, const std::string& dir, std::string& mount)> prepare;
    std::string message;  // "@" stands for the target path
    bool target_existed = true;
};
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

ssize_t full_disk_write(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

ssize_t half_then_full(int fd, const void* data, std::size_t count) {
    static int calls = 0;
    if (++calls % 2 == 1) return ::write(fd, data, count / 2);
    errno = ENOSPC;
    return -1;
}

ssize_t writes_nothing(int, const void*, std::size_t) { return 0; }

std::vector<Failure> failures() {
    return {
        {"MissingFolder",
         [](FileIo&, const std::string& dir, std::string&) { return dir + "/no/such/folder/wall.bmp"; },
         "Cannot create file @", false},
        {"TargetIsAFolder",
         [](FileIo&, const std::string& dir, std::string&) {
             fs::create_directory(dir + "/wall.bmp");
             write_plain(dir + "/wall.bmp/inside", kOld);
             return dir + "/wall.bmp";
         },
         "Cannot create file @", false},
        {"ReadOnlyFolder",
         [](FileIo&, const std::string& dir, std::string&) -> std::string {
             if (geteuid() == 0) return {};  // root writes anyway
             write_plain(dir + "/wall.bmp", kOld);
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             return dir + "/wall.bmp";
         },
         "Cannot create file @"},
        {"DiskFull",
         [](FileIo&, const std::string& dir, std::string&) {
             write_plain(dir + "/wall.bmp", kOld);
             detail::write_function = full_disk_write;
             return dir + "/wall.bmp";
         },
         messages::kStreamWrite},
        {"DiskFullPartWay",
         [](FileIo&, const std::string& dir, std::string&) {
             write_plain(dir + "/wall.bmp", kOld);
             detail::write_function = half_then_full;
             return dir + "/wall.bmp";
         },
         messages::kStreamWrite},
        {"WriteMakesNoProgress",
         [](FileIo&, const std::string& dir, std::string&) {
             write_plain(dir + "/wall.bmp", kOld);
             detail::write_function = writes_nothing;
             return dir + "/wall.bmp";
         },
         messages::kStreamWrite},
        {"RealFullDisk",
         [](FileIo&, const std::string& dir, std::string& mount) -> std::string {
             // a real filesystem that runs out of room: only where tmpfs can be mounted
             const std::string small = dir + "/small";
             fs::create_directory(small);
             if (geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) return {};
             mount = small;
             write_plain(small + "/wall.bmp", kOld);
             return small + "/wall.bmp";
         },
         messages::kStreamWrite},
    };
}

class FileIoFails : public FileIo, public testing::WithParamInterface<Failure> {};

TEST_P(FileIoFails, LeavesTheTargetAndNoTempFile) {
    const Failure& f = GetParam();
    const std::string path = f.prepare(*this, dir_, mount_);
    if (path.empty()) GTEST_SKIP() << "cannot be set up here";
    const std::string folder = fs::path(path).parent_path().string();
    const bool folder_exists = fs::is_directory(folder);
    const auto before = folder_exists ? entries(folder) : std::vector<std::string>{};

    std::string message = f.message;
    if (const auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, path);
    const Bytes bytes(200'000, 0xAB);  // more than the small disk holds
    try {
        write_file_atomically(path, bytes);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
    detail::write_function = ::write;

    if (!folder_exists) {
        EXPECT_FALSE(fs::exists(folder));
        return;
    }
    EXPECT_EQ(entries(folder), before);  // nothing new, no temp file
    if (f.target_existed) EXPECT_EQ(read_all(path), kOld);
    if (fs::is_directory(path)) EXPECT_EQ(entries(path), std::vector<std::string>{"inside"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FileIoFails, testing::ValuesIn(failures()),
                         [](const auto& info) { return info.param.name; });

TEST_F(FileIo, MessageNamesThePathAsPassed) {
    try {
        write_file_atomically("no-such-folder/wall.bmp", kNew);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot create file no-such-folder/wall.bmp");
    }
}

TEST_F(FileIo, OpenForReading) {
    const std::string path = dir_ + "/a.bmp";
    write_plain(path, kOld);
    const UniqueFile file = open_for_reading(path);
    ASSERT_NE(file, nullptr);
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 4, file.get()), 3u);
}

TEST_F(FileIo, OpenForReadingFailures) {
    for (const std::string& path : {dir_ + "/missing.bmp", std::string("t5.bmp-not-here"), dir_}) {
        try {
            (void)open_for_reading(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
        }
    }
}

}  // namespace
