// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: opening any file through the open dialog's path (extension and filter index),
// and reading its preview thumbnail, gives a picture or a graphics::Error. The first input byte picks the file name's
// extension, the second the filter index (1 to the open dialog's count); the rest is the file's content. Seeds:
// fuzz/seeds/picture_loader (made by scripts/make-fuzz-seeds.py).

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/jpeg_frame_size.h"
#include "main_window/picture_files.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/format_table.h"
#include "platform/graphics/formats/picture_loader.h"

namespace {

// The names a file can have: a few no format takes, then every format's extensions from the
// format table, in its order, each in lower and upper case. A new format's row goes at the end
// of the table, so a seed's first byte keeps naming the same extension.
std::vector<std::string> file_name_extensions() {
    std::vector<std::string> extensions{".gif", ".ico", ""};
    for (const graphics::FileFormat* format : graphics::file_formats()) {
        for (const std::string_view extension : format->extensions) {
            std::string upper(extension);
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            extensions.push_back("." + std::string(extension));
            extensions.push_back("." + upper);
        }
    }
    return extensions;
}

const std::vector<std::string> kExtensions = file_name_extensions();

// The open dialog's filters, each a caption and a pattern.
const int kFilterCount =
    static_cast<int>(std::count(picture_files::kPictureFilter,
                                picture_files::kPictureFilter + std::strlen(picture_files::kPictureFilter), '|') +
                     1) /
    2;

// One scratch folder per fuzzing process, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zarvo-fuzz-XXXXXX";
        if (mkdtemp(path_.data()) == nullptr) std::abort();
    }
    ~ScratchFolder() {
        for (const std::string& ext : kExtensions) std::remove((path_ + "/input" + ext).c_str());
        rmdir(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    if (size < 2) return 0;
    const std::string path = folder.path() + "/input" + kExtensions[data[0] % kExtensions.size()];
    const int filter_index = 1 + data[1] % kFilterCount;
    data += 2;
    size -= 2;
    if (declares_huge_jpeg_frame(data, size)) return 0;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();

    try {
        const graphics::Bitmap bitmap = picture_files::load_picture(path, filter_index);
        if (!bitmap.empty()) {
            volatile std::uint8_t last = bitmap.row(bitmap.height() - 1)[bitmap.stride() - 1];
            (void)last;
        }
    } catch (const graphics::Error&) {
    }
    try {
        const graphics::Thumbnail thumbnail = graphics::load_thumbnail_by_extension(path, {164, 164});
        if (!thumbnail.reduced.empty()) {
            const graphics::Bitmap& small = thumbnail.reduced;
            volatile std::uint8_t last = small.row(small.height() - 1)[small.stride() - 1];
            (void)last;
        }
    } catch (const graphics::Error&) {
    }
    std::remove(path.c_str());
    return 0;
}
