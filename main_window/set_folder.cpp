// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/set_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics/core/errors.h"

namespace set_folder {

namespace {

// "/a/b/" -> "/a", "b" -> ".", "/b" -> "/".
std::string parent_of(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes are gone by now, so "/a/b/" is searched as "/a/b"; a lone "/" survives the
    // loop and its slash at 0 gives "/" as its own parent.
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return folder.substr(0, slash);
}

// 0 for a folder, else the errno stat gives or ENOTDIR.
int folder_state(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder; a missing name gives ENOENT, a
    // file standing as a component of the path gives ENOTDIR.
    if (::stat(path.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

std::string no_parent(const std::string& folder) {
    return "Cannot save the set in " + folder + ": the folder above it does not exist";
}

std::string not_a_folder(const std::string& folder) {
    return "Cannot save the set in " + folder + ": it is not a folder";
}

std::string cannot_write(const std::string& folder, int error) {
    const std::string start = "Cannot save the set in " + folder + ": ";
    switch (error) {
        case EACCES:
        case EPERM: return start + "no permission to write there";
        case EROFS: return start + "the file system is read-only";
        default: return start + std::strerror(error);
    }
}

int probe_write(const std::string& folder) {
    // mkstemp replaces the six trailing X's and creates the file exclusively, so no file already
    // in the folder is opened or removed.
    std::string name = folder + "/.zarvo-probe-XXXXXX";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    const int fd = ::mkstemp(path.data());
    // Its errno (EACCES, EROFS and so on) is what cannot_write turns into the report.
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(path.data());
    return 0;
}

void prepare(const std::string& folder, const WriteProbe& probe) {
    const int state = folder_state(folder);
    if (state == 0) {
        // A folder that stands must still take files; its refusal is reported with the probe's
        // errno.
        if (const int error = probe(folder); error != 0) throw graphics::Error(cannot_write(folder, error));
        return;
    }
    if (state == ENOTDIR) {
        // The folder's own name is a file, or a name above it is.
        if (folder_state(parent_of(folder)) == 0) throw graphics::Error(not_a_folder(folder));
        throw graphics::Error(no_parent(folder));
    }
    // Any other stat failure, such as EACCES on a folder above, is reported with that errno.
    if (state != ENOENT) throw graphics::Error(cannot_write(folder, state));

    const std::string parent = parent_of(folder);
    const int parent_state = folder_state(parent);
    // Only the last level is ever created: a missing or non-folder parent ends here.
    if (parent_state == ENOENT || parent_state == ENOTDIR) throw graphics::Error(no_parent(folder));
    if (parent_state != 0) throw graphics::Error(cannot_write(folder, parent_state));
    // The parent is probed first, so a refused folder is reported before anything is created.
    if (const int error = probe(parent); error != 0) throw graphics::Error(cannot_write(folder, error));
    // EEXIST passes (the folder appeared meanwhile), and the check below then refuses it if what
    // appeared is not a folder.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) throw graphics::Error(cannot_write(folder, errno));
    if (folder_state(folder) != 0) throw graphics::Error(not_a_folder(folder));
}

bool still_writable(const std::string& folder, const WriteProbe& probe) {
    // The probe runs only when the folder still stands.
    return folder_state(folder) == 0 && probe(folder) == 0;
}

}  // namespace set_folder
