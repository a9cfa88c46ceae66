// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Saving when the disk says no: each fault gives its message through the standard report, leaves
// no partial or temporary file, and an existing file of that name keeps its bytes. (A folder
// standing where the file should go is FormTest.FailedSaveReportsAndLeavesNothingBehind.)
// The mounts need root and a kernel that lets this process mount; without them a row is skipped.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/graphics/core/file_io_hooks.h"
#include "tests/support/form_fixture.h"

namespace {

enum class Fault {
    FullDisk,           // a 64 KB tmpfs; the 900 KB bitmap does not fit
    FullDiskByHook,     // write(2) fails with ENOSPC after the first 4 KB
    NoWritePermission,  // mode 0555; as root (who ignores modes) a read-only bind mount
    ReadOnlyMount,      // tmpfs remounted read-only
};

struct SaveFaultCase {
    const char* name;
    Fault fault;
    bool cannot_create;  // "Cannot create file <name>", else "Stream write error"
};

constexpr const char* kOldBytes = "the wallpaper saved last week";

std::size_t g_hook_budget = 0;

ssize_t write_until_full(int fd, const void* data, std::size_t count) {
    if (g_hook_budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t n = ::write(fd, data, std::min(count, g_hook_budget));
    if (n > 0) g_hook_budget -= std::size_t(n);
    return n;
}

class SaveFault : public FormTest, public testing::WithParamInterface<SaveFaultCase> {
protected:
    void TearDown() override {
        graphics::detail::write_function = original_write_;
        for (int i = 0; i < mounts_; ++i) umount2(dir_.toLocal8Bit().constData(), MNT_DETACH);
        if (!dir_.isEmpty()) chmod(dir_.toLocal8Bit().constData(), 0755);
        FormTest::TearDown();
    }

    [[nodiscard]] bool mount_here(const char* source, const char* type, unsigned long flags, const char* options) {
        if (geteuid() != 0) return false;
        if (::mount(source, dir_.toLocal8Bit().constData(), type, flags, options) != 0) return false;
        if ((flags & MS_REMOUNT) == 0) ++mounts_;
        return true;
    }

    [[nodiscard]] bool make_old_file() {
        QFile old(dir_ + "/wall.bmp");
        return old.open(QIODevice::WriteOnly) && old.write(kOldBytes) == qint64(std::strlen(kOldBytes));
    }

    [[nodiscard]] QStringList entries() const {
        return QDir(dir_).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    std::string expected(const QString& file) const {
        return GetParam().cannot_create ? ("Cannot create file " + file + ".").toStdString() : "Stream write error.";
    }

    QString dir_;
    int mounts_ = 0;
    graphics::detail::WriteFunction original_write_ = graphics::detail::write_function;
};

TEST_P(SaveFault, ReportsAndLosesNothing) {
    open(write_bmp("photo.bmp", 640, 480), 3);
    ASSERT_TRUE(reports.empty()) << reports.front();
    dir_ = folder.filePath("target");
    ASSERT_TRUE(QDir(folder.path()).mkdir("target"));
    const QByteArray dir = dir_.toLocal8Bit();

    switch (GetParam().fault) {
        case Fault::FullDisk:
            if (!mount_here("tmpfs", "tmpfs", 0, "size=64k")) GTEST_SKIP() << "needs root and mount";
            ASSERT_TRUE(make_old_file());
            break;
        case Fault::FullDiskByHook:
            ASSERT_TRUE(make_old_file());
            g_hook_budget = 4096;
            graphics::detail::write_function = write_until_full;
            break;
        case Fault::NoWritePermission:
            ASSERT_TRUE(make_old_file());
            if (geteuid() != 0) {
                // The file too: a writable file in a folder we may not write is written in place.
                ASSERT_EQ(chmod((dir + "/wall.bmp").constData(), 0444), 0);
                ASSERT_EQ(chmod(dir.constData(), 0555), 0);
            } else if (!mount_here(dir.constData(), nullptr, MS_BIND, nullptr) ||
                       !mount_here(nullptr, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)) {
                GTEST_SKIP() << "root ignores file modes, and a read-only bind mount failed";
            }
            break;
        case Fault::ReadOnlyMount:
            if (!mount_here("tmpfs", "tmpfs", 0, "size=1m")) GTEST_SKIP() << "needs root and mount";
            ASSERT_TRUE(make_old_file());
            ASSERT_TRUE(mount_here("tmpfs", "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"));
            break;
    }

    // Over the existing file, then under a new name.
    answer(dir_ + "/wall", 3);
    forms::guarded([&] { form->Save1Click(); });
    g_hook_budget = 4096;
    answer(dir_ + "/other.bmp", 3);
    forms::guarded([&] { form->Save1Click(); });

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], expected(dir_ + "/wall.bmp"));
    EXPECT_EQ(reports[1], expected(dir_ + "/other.bmp"));
    EXPECT_EQ(entries(), QStringList{"wall.bmp"});
    QFile old(dir_ + "/wall.bmp");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray(kOldBytes));

    // Once the fault is gone the same save works.
    graphics::detail::write_function = original_write_;
    if (GetParam().fault == Fault::FullDiskByHook) {
        answer(dir_ + "/wall", 3);
        forms::guarded([&] { form->Save1Click(); });
        EXPECT_EQ(reports.size(), 2u);
        EXPECT_EQ(QFileInfo(dir_ + "/wall.bmp").size(), 54 + 4 * 480 * 480);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault,
                         testing::Values(SaveFaultCase{"FullDisk", Fault::FullDisk, false},
                                         SaveFaultCase{"FullDiskByWriteHook", Fault::FullDiskByHook, false},
                                         SaveFaultCase{"FolderWithoutWritePermission", Fault::NoWritePermission, true},
                                         SaveFaultCase{"ReadOnlyMount", Fault::ReadOnlyMount, true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
