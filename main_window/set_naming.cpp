// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/set_naming.h"

#include <string>
#include <unordered_set>

namespace set_naming {

std::string photo_name(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // dot > 0 keeps a name that starts with its only period whole, while "a.tar.gz" loses only
    // ".gz".
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

std::string file_name_for(std::string_view photo_name, int width, int height, std::string_view extension) {
    std::string name(photo_name);
    name += '_';
    name += std::to_string(width);
    name += 'x';
    name += std::to_string(height);
    // The extension is appended as given, dot included; file_names_for passes "" to get a stem it
    // can add a suffix to.
    name += extension;
    return name;
}

namespace {

// The lower-case letter of a capital one, or the code point itself.
char32_t lower_case(char32_t c) {
    // Capitals here lie 32 below their lower case: 'A' 0x41 -> 'a' 0x61; ß 0xDF is past the range
    // and stays.
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;    // Latin-1: À..Þ but ×
    // Here capitals take the even code points and their lower case follows: Ā 0x100 -> ā 0x101;
    // from 0x139 to 0x148 the capitals are odd.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;  // Latin Extended-A pairs
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;  // Ÿ
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek capitals
    if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic А..Я
    // Ѐ 0x400 -> ѐ 0x450.
    if (c >= 0x400 && c <= 0x40F) return c + 80;                // Cyrillic Ѐ..Џ
    return c;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string fold_case(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // Only the one- and two-byte sequences hold letters that fold here; the rest is copied.
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < name.size() &&
            (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
            // "É" is C3 89: (0x03 << 6) | 0x09 = 0xC9, folded to 0xE9 and written back as C3 A9.
            const char32_t c =
                static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3F));
            append_utf8(folded, lower_case(c));
            i += 2;
        } else if (lead < 0x80) {
            append_utf8(folded, lower_case(lead));
            ++i;
        } else {
            // Bytes of three- and four-byte sequences and stray bytes are copied one by one, so
            // such names match only byte for byte.
            folded += name[i];
            ++i;
        }
    }
    return folded;
}

std::vector<std::string> file_names_for(const std::vector<std::string>& photo_paths, int width, int height,
                                        std::string_view extension, const NameTaken& taken) {
    std::unordered_set<std::string> given;
    std::vector<std::string> names;
    names.reserve(photo_paths.size());
    // Compared by their folded keys: on a memory card, names that differ only in case are one file.
    const auto is_free = [&](const std::string& name) {
        // An empty `taken` refuses nothing; unlike `given`, it is asked with the name as written.
        return !given.contains(fold_case(name)) && !(taken && taken(name));
    };
    for (const std::string& path : photo_paths) {
        const std::string stem = file_name_for(photo_name(path), width, height, "");
        std::string name = stem + std::string(extension);
        // Two "beach.jpg" from different folders: the first gets "beach_480x480.jpg", the second
        // finds that key given and gets "beach_480x480_2.jpg".
        for (int suffix = 2; !is_free(name); ++suffix)
            name = stem + "_" + std::to_string(suffix) + std::string(extension);
        // The folded key is kept, so "Beach.jpg" followed by "beach.png" gives "Beach_480x480.jpg"
        // and then "beach_480x480_2.jpg" for the same extension.
        given.insert(fold_case(name));
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::size_t> files_to_write(const std::vector<bool>& exists, ExistingFiles answer) {
    std::vector<std::size_t> positions;
    if (answer == ExistingFiles::Cancel) return positions;
    for (std::size_t i = 0; i < exists.size(); ++i) {
        // exists {true, false, true} gives {1} for Skip and {0, 1, 2} for ReplaceAll.
        if (answer == ExistingFiles::ReplaceAll || !exists[i]) positions.push_back(i);
    }
    return positions;
}

}  // namespace set_naming
