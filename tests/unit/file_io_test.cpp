// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/file_io_hooks.h"

using namespace graphics;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The file's whole contents; a file that cannot be opened reads as no bytes.
Bytes read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes without write_file_atomically, to set up what was there before a save.
void write_plain(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names in the folder that are neither the target nor planned by the test: a leftover temp file.
std::vector<std::string> entries(const std::string& dir) {
    // Sorted so lists compare whatever the directory's order; directory_iterator also lists dot
    // files.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Used as both the user id and the group id of the ordinary-user cases.
constexpr uid_t kNobody = 65534;

// Hands a file or folder to the unprivileged user the ordinary-user cases run as.
void give_to_nobody(const std::string& path) {
    // Only root can change an owner; otherwise the runner already owns the path.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
}

// Saves and returns the message of the failure ("" for none). With `as_ordinary_user`, while
// the tests run as root, the save runs in a child process as nobody: root may write any file,
// so the protections a user meets only show without it.
std::string save_message(const std::string& path, const std::vector<std::uint8_t>& bytes, bool as_ordinary_user) {
    auto save = [&]() -> std::string {
        try {
            graphics::write_file_atomically(path, bytes);
            return {};
        } catch (const graphics::Error& e) {
            return e.what();
        }
    };
    // Without root there is nothing to drop, so the save runs in this process.
    if (!as_ordinary_user || geteuid() != 0) return save();

    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        // The groups and the group id must be dropped while still root, before setuid gives root
        // up; exit status 2 marks a child that could not drop them, and 3 a message that did not
        // reach the pipe.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        const std::string message = save();
        const bool sent = write(pipe_ends[1], message.data(), message.size()) == ssize_t(message.size());
        // _exit leaves at once, without the atexit handlers and buffered output the child shares
        // with the test process.
        _exit(sent ? 0 : 3);
    }
    // The parent closes its write end so that the read loop ends when the child exits; with it
    // open the loop would wait forever.
    close(pipe_ends[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) message.append(buffer, std::size_t(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A failed child returns its status as the message, so the comparison fails and shows it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed: status " + std::to_string(status);
    return message;
}

// Different contents, so a test can tell whether the target was replaced.
const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

class FileIo : public testing::Test {
protected:
    // Each test gets a fresh folder under /tmp, handed to nobody when running as root so a child
    // running as nobody can create files in it.
    void SetUp() override {
        char pattern[] = "/tmp/file_io_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        give_to_nobody(dir_);
    }
    void TearDown() override {
        // The write hook is put back first so a failing test cannot leave it set; a mounted tmpfs
        // is detached; owner rights are added back to every entry, with errors ignored as for a
        // loop of links, so remove_all can enter and empty read-only folders.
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
    // Under a umask of 027 the expected mode is 0640, which is 0666 with the masked bits cleared;
    // the old mask is restored straight after the write.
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
    // The old contents, 5000 bytes, are longer than the new, so a tail left behind would show in
    // the comparison.
    write_plain(path, Bytes(5000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    write_file_atomically(path, kNew);
    EXPECT_EQ(read_all(path), kNew);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"wall.bmp"});
}

// No bytes still gives an existing, empty file.
TEST_F(FileIo, WritesNothingForNoBytes) {
    const std::string path = dir_ + "/empty.bmp";
    write_file_atomically(path, {});
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(FileIo, WritesALargeFileWhole) {
    Bytes big(3'000'000);
    // i * 7 cut to a byte repeats every 256 bytes, so a chunk written at the wrong place shows.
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
    // Whether kOld must still be read at the path afterwards.
    bool target_existed = true;
    bool as_ordinary_user = false;  // run as nobody when the tests run as root (root may write anything)
};
// Lets googletest print a row by its name.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

// Set as detail::write_function: every call fails as on a full disk (ENOSPC).
ssize_t full_disk_write(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

// Odd-numbered calls write half the bytes asked for and even-numbered ones fail with ENOSPC; the
// count is static, so it carries over from call to call and from test to test.
ssize_t half_then_full(int fd, const void* data, std::size_t count) {
    static int calls = 0;
    if (++calls % 2 == 1) return ::write(fd, data, count / 2);
    errno = ENOSPC;
    return -1;
}

// Returns 0 without an error; the row expects a write error, so a save that kept retrying would
// hang.
ssize_t writes_nothing(int, const void*, std::size_t) { return 0; }

// Each prepare returns the target path, or an empty path when the situation cannot be made here,
// which skips the row.
std::vector<Failure> failures() {
    return {
        {"MissingFolder",
         [](FileIo&, const std::string& dir, std::string&) { return dir + "/no/such/folder/wall.bmp"; },
         "Cannot create file @", false},
        {"TargetIsAFolder",
         [](FileIo&, const std::string& dir, std::string&) {
             // A folder holding one file stands where the file should go; afterwards it must still
             // hold just that file.
             fs::create_directory(dir + "/wall.bmp");
             write_plain(dir + "/wall.bmp/inside", kOld);
             return dir + "/wall.bmp";
         },
         "Cannot create file @", false},
        {"ReadOnlyFolderNewFile",
         [](FileIo&, const std::string& dir, std::string&) -> std::string {
             // A folder that takes no new file; only an ordinary user is stopped by this, so the
             // row runs as nobody.
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             return dir + "/wall.bmp";
         },
         "Cannot create file @", false, true},
        {"WriteProtectedFile",
         [](FileIo&, const std::string& dir, std::string&) -> std::string {
             // The file is read-only for everyone, in a folder that would allow a rename over it;
             // the row still expects the save to fail and the old bytes to stay.
             write_plain(dir + "/wall.bmp", kOld);
             give_to_nobody(dir + "/wall.bmp");
             fs::permissions(dir + "/wall.bmp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return dir + "/wall.bmp";
         },
         "Cannot create file @", true, true},
        {"WriteProtectedFileInAReadOnlyFolder",
         [](FileIo&, const std::string& dir, std::string&) -> std::string {
             write_plain(dir + "/wall.bmp", kOld);
             give_to_nobody(dir + "/wall.bmp");
             fs::permissions(dir + "/wall.bmp", fs::perms::owner_read);
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             return dir + "/wall.bmp";
         },
         "Cannot create file @", true, true},
        {"LinkToAWriteProtectedFile",
         [](FileIo&, const std::string& dir, std::string&) -> std::string {
             // The link sits in a writable folder, but the file it leads to is read-only, and the
             // save must fail through the link too.
             fs::create_directory(dir + "/card");
             give_to_nobody(dir + "/card");
             write_plain(dir + "/card/wall.bmp", kOld);
             give_to_nobody(dir + "/card/wall.bmp");
             fs::permissions(dir + "/card/wall.bmp", fs::perms::owner_read);
             fs::create_symlink("card/wall.bmp", dir + "/wall.bmp");
             return dir + "/wall.bmp";
         },
         "Cannot create file @", false, true},
        {"LinksInALoop",
         [](FileIo&, const std::string& dir, std::string&) -> std::string {
             // a.bmp and b.bmp point at each other, so the path never reaches a file.
             fs::create_symlink("b.bmp", dir + "/a.bmp");
             fs::create_symlink("a.bmp", dir + "/b.bmp");
             return dir + "/a.bmp";
         },
         "Cannot create file @", false},
        {"DiskFull",
         [](FileIo&, const std::string& dir, std::string&) {
             write_plain(dir + "/wall.bmp", kOld);
             // This row and the next two fail in the write itself, so the expected message is
             // kStreamWrite, which names no path.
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
             // Needs root to mount; a 64k tmpfs cannot hold the 200000 bytes the test writes.
             // mount is set only after a successful mount, so TearDown detaches only a real one.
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
    // prepare may set mount_ for TearDown and may change write_function.
    const std::string path = f.prepare(*this, dir_, mount_);
    if (path.empty()) GTEST_SKIP() << "cannot be set up here";
    const std::string folder = fs::path(path).parent_path().string();
    const bool folder_exists = fs::is_directory(folder);
    // The folder's listing before the save, to show afterwards that nothing was added.
    const auto before = folder_exists ? entries(folder) : std::vector<std::string>{};

    std::string message = f.message;
    // The first "@" in the expected message becomes the target path.
    if (const auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, path);
    const Bytes bytes(200'000, 0xAB);  // more than the small disk holds
    EXPECT_EQ(save_message(path, bytes, f.as_ordinary_user), message);
    // Put back the real write before any checks.
    detail::write_function = ::write;

    // A missing folder must not have been created by the save.
    if (!folder_exists) {
        EXPECT_FALSE(fs::exists(folder));
        return;
    }
    EXPECT_EQ(entries(folder), before);  // nothing new, no temp file
    if (f.target_existed) {
        EXPECT_EQ(read_all(path), kOld);
    }
    // exists with an error_code does not throw on a loop of links, which has no file at its end.
    std::error_code no_file;  // a loop of links has none
    if (fs::is_symlink(path) && fs::exists(path, no_file)) {
        EXPECT_EQ(read_all(path), kOld);
    }
    if (fs::is_directory(path, no_file)) {
        EXPECT_EQ(entries(path), std::vector<std::string>{"inside"});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileIoFails, testing::ValuesIn(failures()),
                         [](const auto& row) { return row.param.name; });

// A relative path is named in the message just as given, not made absolute.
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
    // Asking for 4 bytes from the 3 of kOld returns 3, so the handle reads the real file.
    EXPECT_EQ(std::fread(buffer, 1, 4, file.get()), 3u);
}

TEST_F(FileIo, OpenForReadingFailures) {
    // A missing absolute path, a missing relative name and a folder all fail with the same
    // message, naming the path as given.
    for (const std::string& path : {dir_ + "/missing.bmp", std::string("t5.bmp-not-here"), dir_}) {
        try {
            (void)open_for_reading(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
        }
    }
}

// ---- Links, protections and names ---------------------------------------------------------

TEST_F(FileIo, SavingThroughALinkUpdatesTheFileItPointsToAndKeepsTheLink) {
    fs::create_directory(dir_ + "/card");
    write_plain(dir_ + "/card/wall.bmp", kOld);
    // relative.bmp leads to card/wall.bmp relative to its own folder, and absolute.bmp leads to
    // relative.bmp by its full path.
    fs::create_symlink("card/wall.bmp", dir_ + "/relative.bmp");
    fs::create_symlink(dir_ + "/relative.bmp", dir_ + "/absolute.bmp");  // a link to a link

    for (const char* name : {"/relative.bmp", "/absolute.bmp"}) {
        // Each save writes different bytes, "by r" then "by a", so the second visibly replaces the
        // first.
        const Bytes bytes = {'b', 'y', ' ', static_cast<std::uint8_t>(name[1])};
        write_file_atomically(dir_ + name, bytes);
        EXPECT_TRUE(fs::is_symlink(dir_ + name)) << name;
        EXPECT_EQ(read_all(dir_ + "/card/wall.bmp"), bytes) << name;
    }
    // Both links stay links and neither folder keeps a temporary file.
    EXPECT_EQ(entries(dir_), (std::vector<std::string>{"absolute.bmp", "card", "relative.bmp"}));
    EXPECT_EQ(entries(dir_ + "/card"), std::vector<std::string>{"wall.bmp"});
}

TEST_F(FileIo, ALinkToNoFileYetCreatesThatFile) {
    fs::create_directory(dir_ + "/card");
    // The link leads to a name not yet there; the save creates it under card and keeps the link.
    fs::create_symlink("card/new.bmp", dir_ + "/wall.bmp");
    write_file_atomically(dir_ + "/wall.bmp", kNew);
    EXPECT_TRUE(fs::is_symlink(dir_ + "/wall.bmp"));
    EXPECT_EQ(read_all(dir_ + "/card/new.bmp"), kNew);
}

// The folder takes no new file, but the file itself may be written: it is written in place.
TEST_F(FileIo, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    const std::string path = dir_ + "/wall.bmp";
    // The 5000 old bytes are longer than kNew, so matching kNew afterwards shows the file was cut
    // to the new size.
    write_plain(path, Bytes(5000, 'x'));
    give_to_nobody(path);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(save_message(path, kNew, true), "");
    EXPECT_EQ(read_all(path), kNew);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"wall.bmp"});
}

TEST_F(FileIo, InPlaceWriteThatFailsSaysSo) {
    const std::string path = dir_ + "/wall.bmp";
    write_plain(path, kOld);
    give_to_nobody(path);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // The in-place write fails too; only the folder listing is checked afterwards, not the bytes
    // left in the file.
    detail::write_function = full_disk_write;
    EXPECT_EQ(save_message(path, kNew, true), messages::kStreamWrite);
    detail::write_function = ::write;
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"wall.bmp"});
}

// The temporary name does not grow with the target's: the longest name the file system takes
// can be saved, and replaced.
TEST_F(FileIo, TheLongestFileNameCanBeSaved) {
    // 251 + 4 gives a 255-character name, the usual limit for one name on Linux file systems; it
    // is saved new and then replaced.
    const std::string path = dir_ + "/" + std::string(251, 'n') + ".bmp";
    write_file_atomically(path, kOld);
    write_file_atomically(path, kNew);
    EXPECT_EQ(read_all(path), kNew);
    EXPECT_EQ(entries(dir_).size(), 1u);
}

TEST_F(FileIo, AHardLinkIsSplitByTheReplacement) {
    const std::string path = dir_ + "/wall.bmp";
    write_plain(path, kOld);
    // Both names share the file; after the save the other name still reads kOld, so the target was
    // given a new file rather than written into the shared one.
    fs::create_hard_link(path, dir_ + "/other-name.bmp");
    write_file_atomically(path, kNew);
    EXPECT_EQ(read_all(path), kNew);
    EXPECT_EQ(read_all(dir_ + "/other-name.bmp"), kOld);
}

// ---- Special files ----------------------------------------------------------------------------

// Without a writer, opening a FIFO would wait forever: it must read as an empty file at once.
TEST_F(FileIo, FifoWithoutAWriterReadsAsEmptyAtOnce) {
    const std::string path = dir_ + "/x.jpg";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    alarm(20);  // a hang fails the test instead of stalling the suite
    const UniqueFile file = open_for_reading(path);
    char byte = 0;
    EXPECT_EQ(std::fread(&byte, 1, 1, file.get()), 0u);
    alarm(0);
}

TEST_F(FileIo, FifoWithAWriterIsReadLikeAPipe) {
    const std::string path = dir_ + "/x.bmp";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A reader held open keeps the pipe and lets the writer in; the bytes wait in the pipe.
    const int holder = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    // A blocking open for writing returns here because holder is already a reader.
    const int writer = open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // kNew's 9 bytes wait in the pipe after the writer closes.
    ASSERT_EQ(write(writer, kNew.data(), kNew.size()), ssize_t(kNew.size()));
    close(writer);

    alarm(20);
    const UniqueFile file = open_for_reading(path);
    Bytes got(64);
    // got is cut to what fread returned: the 9 waiting bytes, then end of file, as no writer is
    // left.
    got.resize(std::fread(got.data(), 1, got.size(), file.get()));
    alarm(0);
    // holder closes only after the read, because closing every end of a pipe drops what it holds.
    close(holder);
    EXPECT_EQ(got, kNew);
}

}  // namespace
