// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// The folder Save Set writes into, checked before any photo is decoded: a set of hundreds of
// photos must not be decoded only to find that none of its files can be written. Pure code,
// apart from any widget.
namespace set_folder {

// Whether files may be created in an existing folder: 0, or the errno that refuses it.
using WriteProbe = std::function<int(const std::string& folder)>;

// The program's own check: it creates an empty file in the folder and removes it again, so
// permissions, a read-only file system and the rights of the user (root too) all count.
[[nodiscard]] int probe_write(const std::string& folder);

// Makes the folder ready: one that stands and takes files is left as it is, a missing one whose
// parent takes files is created. Anything else (no such parent, not a folder, no permission, a
// read-only file system) throws graphics::Error with one report that names the folder.
void prepare(const std::string& folder, const WriteProbe& probe = probe_write);

// The folder still stands and takes files: asked again when a file fails during the save, to
// tell a folder gone (a card pulled) from one file that cannot be written.
[[nodiscard]] bool still_writable(const std::string& folder, const WriteProbe& probe = probe_write);

// The reports, each naming the folder.
[[nodiscard]] std::string no_parent(const std::string& folder);
[[nodiscard]] std::string not_a_folder(const std::string& folder);
[[nodiscard]] std::string cannot_write(const std::string& folder, int error);

}  // namespace set_folder
