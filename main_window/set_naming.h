// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The names Save Set gives its files and which of them it writes. Pure code, apart from any
// widget and any file: the caller says which names stand already.
namespace set_naming {

// The photo's file name without its folder and extension: "/photos/beach.jpg" -> "beach". Only
// the last extension goes ("a.tar.gz" -> "a.tar"); a name whose only period leads it is kept
// whole (".jpg" -> ".jpg").
[[nodiscard]] std::string photo_name(std::string_view path);

// "beach", 480, 480, ".jpg" -> "beach_480x480.jpg".
[[nodiscard]] std::string file_name_for(std::string_view photo_name, int width, int height, std::string_view extension);

// The name with its letters in one case, as a file system that ignores case compares names
// (FAT and exFAT on a memory card): "Beach_480x480.JPG" and "beach_480x480.jpg" give the same
// key. Folds the letters of ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic; other bytes
// are kept as they are.
[[nodiscard]] std::string fold_case(std::string_view name);

// Says whether a file name may not be used (for instance: it is one of the set's own photos).
using NameTaken = std::function<bool(const std::string& file_name)>;

// The file name of each photo of the set, in the set's order. Each photo gets
// file_name_for(photo_name(path), ...) unless an earlier photo has it already, whatever the case
// of its letters, or `taken` refuses it; it then gets the first free of "<name>_<W>x<H>_2<ext>",
// "_3" and so on. Such a name never equals another photo's own name, which always ends in
// "_<W>x<H><ext>".
[[nodiscard]] std::vector<std::string> file_names_for(const std::vector<std::string>& photo_paths, int width,
                                                      int height, std::string_view extension,
                                                      const NameTaken& taken = {});

// The user's answer when some of the files to write stand already.
enum class ExistingFiles { ReplaceAll, Skip, Cancel };

// The positions of the files to write, given which stand already and the answer about them:
// every one for ReplaceAll, only the new ones for Skip, none for Cancel.
[[nodiscard]] std::vector<std::size_t> files_to_write(const std::vector<bool>& exists, ExistingFiles answer);

}  // namespace set_naming
