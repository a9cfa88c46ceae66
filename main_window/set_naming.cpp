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
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

std::string file_name_for(std::string_view photo_name, int width, int height, std::string_view extension) {
    std::string name(photo_name);
    name += '_';
    name += std::to_string(width);
    name += 'x';
    name += std::to_string(height);
    name += extension;
    return name;
}

std::vector<std::string> file_names_for(const std::vector<std::string>& photo_paths, int width, int height,
                                        std::string_view extension, const NameTaken& taken) {
    std::unordered_set<std::string> given;
    std::vector<std::string> names;
    names.reserve(photo_paths.size());
    const auto is_free = [&](const std::string& name) { return !given.contains(name) && !(taken && taken(name)); };
    for (const std::string& path : photo_paths) {
        const std::string stem = file_name_for(photo_name(path), width, height, "");
        std::string name = stem + std::string(extension);
        for (int suffix = 2; !is_free(name); ++suffix)
            name = stem + "_" + std::to_string(suffix) + std::string(extension);
        given.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::size_t> files_to_write(const std::vector<bool>& exists, ExistingFiles answer) {
    std::vector<std::size_t> positions;
    if (answer == ExistingFiles::Cancel) return positions;
    for (std::size_t i = 0; i < exists.size(); ++i) {
        if (answer == ExistingFiles::ReplaceAll || !exists[i]) positions.push_back(i);
    }
    return positions;
}

}  // namespace set_naming
