// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The folder Save Set writes into, checked before any photo is decoded: created when only it is
// missing, refused with one report naming it otherwise.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "main_window/set_folder.h"
#include "platform/graphics/core/errors.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for each row, removed with whatever was mounted on it.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "set_folder_XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~Scratch() {
        if (mounted_) ::umount2(mounted_path_.c_str(), MNT_DETACH);
        std::error_code error;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, error);
        for (const auto& entry : fs::recursive_directory_iterator(root_, error)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(root_, error);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    [[nodiscard]] std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    // A read-only file system on `relative` (a small tmpfs): false where this user may not mount.
    [[nodiscard]] bool mount_read_only(const std::string& relative) {
        mounted_path_ = path(relative);
        fs::create_directories(mounted_path_);
        mounted_ = ::mount("tmpfs", mounted_path_.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        return mounted_;
    }

private:
    fs::path root_;
    std::string mounted_path_;
    bool mounted_ = false;
};

// Runs as the user "nobody" while it lives when the test runs as root, where permissions bind.
class AsUser {
public:
    AsUser() {
        if (::geteuid() != 0) return;
        switched_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsUser() {
        if (!switched_) return;
        static_cast<void>(::seteuid(0));
        static_cast<void>(::setegid(0));
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;
    // Permissions bind on this user.
    [[nodiscard]] bool bound() const { return switched_ || ::geteuid() != 0; }

private:
    bool switched_ = false;
};

// What a row lays out before the check, and the probe the check is given.
struct FolderCase {
    const char* name;
    const char* folder;                            // relative to the scratch folder
    std::function<bool(Scratch&)> lay_out;         // false: this machine cannot lay it out (skipped)
    std::function<int(const std::string&)> probe;  // null: the program's own
    // The report, from the folder's full path; null: the check passes and the folder stands.
    std::function<std::string(const std::string&)> report;
    bool as_user = false;  // checked as an ordinary user (root writes where the permissions say no)
};

class FolderChecks : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderChecks, CreateOnlyAMissingFolderAndReportTheRestOnce) {
    const FolderCase& row = GetParam();
    Scratch scratch;
    if (!row.lay_out(scratch)) GTEST_SKIP() << "this machine cannot lay the case out (" << row.name << ")";
    const std::string folder = scratch.path(row.folder);
    const set_folder::WriteProbe probe = row.probe ? row.probe : set_folder::WriteProbe(set_folder::probe_write);
    if (!row.report) {
        EXPECT_NO_THROW(set_folder::prepare(folder, probe));
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(folder)) << "the probe leaves nothing behind";
        return;
    }
    try {
        std::unique_ptr<AsUser> user;
        if (row.as_user) {
            user = std::make_unique<AsUser>();
            if (!user->bound()) GTEST_SKIP() << "cannot run the check as a user without root's rights";
        }
        set_folder::prepare(folder, probe);
        ADD_FAILURE() << "no report";
    } catch (const graphics::Error& e) {
        EXPECT_EQ(std::string(e.what()), row.report(folder));
    }
    if (std::string(row.name).starts_with("missing")) {
        EXPECT_FALSE(fs::exists(folder)) << "created anyway";
    }
}

bool nothing(Scratch&) { return true; }

bool folder_stands(Scratch& scratch) { return fs::create_directories(scratch.path("out")); }

bool file_stands(Scratch& scratch) {
    std::ofstream(scratch.path("out")) << "a file";
    return true;
}

// A folder whose permissions refuse writing to everyone. Root writes anyway, so the check then
// runs as an ordinary user (see AsUser).
bool parent_not_writable(Scratch& scratch) {
    fs::create_directories(scratch.path("locked"));
    fs::permissions(scratch.path(""), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(scratch.path("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
    return true;
}

int refuses(const std::string&, int error) { return error; }

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderChecks,
    testing::Values(FolderCase{"standing", "out", folder_stands, nullptr, nullptr},
                    FolderCase{"created_when_parent_writable", "out", nothing, nullptr, nullptr},
                    FolderCase{"created_with_trailing_slash", "out/", nothing, nullptr, nullptr},
                    FolderCase{"missing_parent", "gone/out", nothing, nullptr, set_folder::no_parent},
                    FolderCase{"missing_parent_is_a_file", "out/sub", file_stands, nullptr, set_folder::no_parent},
                    FolderCase{"file_in_its_place", "out", file_stands, nullptr, set_folder::not_a_folder},
                    // The permission check the test gives stands for a folder this user may not write.
                    FolderCase{"no_permission", "out", folder_stands,
                               [](const std::string& f) { return refuses(f, EACCES); },
                               [](const std::string& f) { return set_folder::cannot_write(f, EACCES); }},
                    FolderCase{"missing_no_permission_in_parent", "out", nothing,
                               [](const std::string& f) { return refuses(f, EACCES); },
                               [](const std::string& f) { return set_folder::cannot_write(f, EACCES); }},
                    FolderCase{"missing_no_permission_for_real", "locked/out", parent_not_writable, nullptr,
                               [](const std::string& f) { return set_folder::cannot_write(f, EACCES); }, true},
                    FolderCase{"read_only_file_system", "card", [](Scratch& s) { return s.mount_read_only("card"); },
                               nullptr, [](const std::string& f) { return set_folder::cannot_write(f, EROFS); }},
                    FolderCase{"missing_on_read_only_file_system", "card/out",
                               [](Scratch& s) { return s.mount_read_only("card"); }, nullptr,
                               [](const std::string& f) { return set_folder::cannot_write(f, EROFS); }},
                    FolderCase{"read_only_by_the_tests_check", "out", folder_stands,
                               [](const std::string& f) { return refuses(f, EROFS); },
                               [](const std::string& f) { return set_folder::cannot_write(f, EROFS); }}),
    [](const testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.name); });

TEST(FolderReports, NameTheFolderAndTheReason) {
    EXPECT_EQ(set_folder::cannot_write("/media/card/walls", EROFS),
              "Cannot save the set in /media/card/walls: the file system is read-only");
    EXPECT_EQ(set_folder::cannot_write("/srv", EACCES), "Cannot save the set in /srv: no permission to write there");
    EXPECT_EQ(set_folder::no_parent("/a/b"), "Cannot save the set in /a/b: the folder above it does not exist");
    EXPECT_EQ(set_folder::not_a_folder("/a/b"), "Cannot save the set in /a/b: it is not a folder");
}

TEST(FolderStillWritable, IsFalseOnceTheFolderIsGone) {
    Scratch scratch;
    ASSERT_TRUE(folder_stands(scratch));
    EXPECT_TRUE(set_folder::still_writable(scratch.path("out")));
    fs::remove(scratch.path("out"));
    EXPECT_FALSE(set_folder::still_writable(scratch.path("out")));
}

}  // namespace
