// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "subject/face_finder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "subject/faces_module.h"

namespace subject {

namespace {

// The module beside an installed program (<prefix>/bin/zarvo -> <prefix>/lib/zarvo/modules), or else the
// build tree's, for the program and tests run from there.
[[nodiscard]] std::string module_path() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        const std::filesystem::path installed =
            program.parent_path() / ".." / "lib" / "zarvo" / "modules" / ZARVO_FACES_MODULE_NAME;
        if (std::filesystem::exists(installed, failed)) return installed.lexically_normal().string();
    }
    return ZARVO_FACES_BUILD_MODULE;
}

struct Module {
    ZarvoFindFaces find = nullptr;
};

std::atomic<bool> loaded{false};

const Module& module() {
    static Module instance;
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept open for the rest of the run: the detector lives as long as the program.
        void* handle = dlopen(module_path().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) instance.find = reinterpret_cast<ZarvoFindFaces>(dlsym(handle, kZarvoFindFacesSymbol));
        loaded = instance.find != nullptr;
    });
    return instance;
}

constexpr int kMostFaces = 64;

}  // namespace

std::vector<Box> find_faces(const std::vector<std::uint8_t>& grey, int width, int height) {
    const Module& faces = module();
    if (faces.find == nullptr || grey.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    int boxes[kMostFaces * 4] = {};
    const int count = faces.find(ZARVO_FACE_CASCADE, grey.data(), width, height, boxes, kMostFaces);
    std::vector<Box> found;
    for (int i = 0; i < count; ++i)
        found.push_back({boxes[i * 4], boxes[i * 4 + 1], boxes[i * 4 + 2], boxes[i * 4 + 3]});
    return found;
}

FaceFinder detector_faces() { return find_faces; }

bool detector_loaded() { return loaded; }

}  // namespace subject
