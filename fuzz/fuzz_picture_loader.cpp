// libFuzzer target: opening any file through the open dialog's path (extension and filter index),
// and reading its preview thumbnail, gives a picture or a graphics::Error. The first input byte picks the file name's
// extension, the second the filter index 1..8; the rest is the file's content. Seeds: fuzz/seeds/picture_loader (made
// by scripts/make-fuzz-seeds.py).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/jpeg_frame_size.h"
#include "main_window/picture_files.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/picture_loader.h"

namespace {

// New extensions go at the end: a seed's first byte keeps naming the same one.
constexpr const char* kExtensions[] = {".bmp", ".BMP", ".jpg", ".jpeg", ".JPG", ".gif",  ".ico",
                                       "",     ".png", ".PNG", ".webp", ".tif", ".tiff", ".heic"};

// One scratch folder per fuzzing process, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zarvo-fuzz-XXXXXX";
        if (mkdtemp(path_.data()) == nullptr) std::abort();
    }
    ~ScratchFolder() {
        for (const char* ext : kExtensions) std::remove((path_ + "/input" + ext).c_str());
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
    const std::string path = folder.path() + "/input" + kExtensions[data[0] % std::size(kExtensions)];
    const int filter_index = 1 + data[1] % 8;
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
