// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/tiff/tiff_reader.h"

#include <sys/stat.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/exif_orientation.h"
#include "platform/graphics/core/row_sampler.h"
#include "platform/graphics/core/upright_rows.h"

namespace graphics {

namespace {

// The biggest single buffer libtiff, or one band of rows, may take.
constexpr std::int64_t kMaxBuffer = 512 * 1024 * 1024;

// The name the picture is opened under: on_error leaves it out of a message when libtiff reports
// it as the module.
constexpr const char* kHandleName = "picture";

// The bytes libtiff reads: a file or a block of memory.
struct Input {
    // When set, every read and seek goes to this file; otherwise data, size and position describe
    // a block in memory.
    std::FILE* file = nullptr;
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    std::string first_error;  // libtiff's first complaint: later ones follow from it
};

// For memory, copies no more than what remains after position, so a position past the end
// (possible after on_seek) yields 0 bytes and libtiff sees a short read.
tmsize_t on_read(thandle_t handle, void* out, tmsize_t length) {
    auto* input = static_cast<Input*>(handle);
    if (length <= 0) return 0;
    if (input->file != nullptr) return static_cast<tmsize_t>(std::fread(out, 1, std::size_t(length), input->file));
    if (input->position >= input->size) return 0;
    const std::uint64_t got = std::min<std::uint64_t>(std::uint64_t(length), input->size - input->position);
    std::memcpy(out, input->data + input->position, got);
    input->position += got;
    return static_cast<tmsize_t>(got);
}

// The picture is opened read-only ("r"), so a write always reports that nothing was written.
tmsize_t on_write(thandle_t, void*, tmsize_t) { return 0; }

// toff_t(-1) is libtiff's seek failure: it is returned when the offset cannot be represented as
// off_t or fseeko fails.
toff_t on_seek(thandle_t handle, toff_t offset, int whence) {
    auto* input = static_cast<Input*>(handle);
    if (input->file != nullptr) {
        if (offset > std::uint64_t(std::numeric_limits<off_t>::max())) return toff_t(-1);
        if (fseeko(input->file, off_t(offset), whence) != 0) return toff_t(-1);
        return toff_t(ftello(input->file));
    }
    // SEEK_SET counts from 0; nothing is bounded, e.g. SEEK_END with offset 0 on a 100-byte block
    // leaves position 100, and the next read finds nothing.
    std::uint64_t base = whence == SEEK_CUR ? input->position : whence == SEEK_END ? input->size : 0;
    input->position = base + offset;  // reads past the end simply find nothing
    return input->position;
}

// The caller keeps the FILE and the memory, so closing the TIFF releases nothing of theirs.
int on_close(thandle_t) { return 0; }

toff_t on_size(thandle_t handle) {
    auto* input = static_cast<Input*>(handle);
    if (input->file == nullptr) return input->size;
    struct stat status {};
    // If fstat fails, the size is reported as 0.
    return fstat(fileno(input->file), &status) == 0 ? toff_t(status.st_size) : 0;
}

// Only the first message is kept, truncated to 299 characters by vsnprintf; fail() later throws
// it.
int on_error(TIFF*, void* user_data, const char* module, const char* format, va_list arguments) {
    auto* input = static_cast<Input*>(user_data);
    if (input->first_error.empty()) {
        char text[300];
        std::vsnprintf(text, sizeof text, format, arguments);
        // The module is a libtiff function's name, or the name we opened the file under.
        const bool named = module != nullptr && *module != '\0' && std::strcmp(module, kHandleName) != 0;
        input->first_error = named ? std::string(module) + ": " + text : text;
    }
    return 1;  // handled: nothing reaches libtiff's global handler
}

// Warnings are dropped, and returning 1 keeps them from reaching libtiff's global handler as well.
int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

using UniqueTiff = std::unique_ptr<TIFF, TiffCloser>;

// Used when libtiff gave no reason of its own, for example when an Input-level call failed
// silently.
[[noreturn]] void fail(const Input& input) {
    throw Error("TIFF error: " +
                (input.first_error.empty() ? std::string("cannot read the picture") : input.first_error));
}

// Opens the file at its first page; libtiff's complaints go to `input`.
UniqueTiff open_tiff(Input& input) {
    const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options) throw Error(messages::kOutOfResources);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), on_error, &input);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), on_warning, &input);
    // libtiff refuses any single allocation above this limit, and that refusal arrives through
    // on_error and then fail().
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxBuffer);
    // "m": no memory mapping, every read goes through on_read
    UniqueTiff tiff(TIFFClientOpenExt(kHandleName, "rm", &input, on_read, on_write, on_seek, on_close, on_size, nullptr,
                                      nullptr, options.get()));
    if (!tiff) fail(input);
    return tiff;
}

// The first page's ICC profile (tag 34675); none, or one over kMaxProfileBytes, is empty.
std::vector<std::uint8_t> icc_tag(TIFF* tiff) {
    // libtiff keeps ownership of bytes; they are copied so that the profile outlives the TIFF.
    std::uint32_t length = 0;
    void* bytes = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &bytes) == 0 || bytes == nullptr || length > kMaxProfileBytes) {
        return {};
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    return {first, first + length};
}

// Opens the TIFF, checks the size and band memory up front, and then decodes bands on request; its
// Input must outlive it.
class Reader {
public:
    explicit Reader(Input& input) : input_(input), tiff_(open_tiff(input)), profile_(icc_tag(tiff_.get())) {
        std::uint32_t width = 0, height = 0;
        TIFFGetField(tiff_.get(), TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff_.get(), TIFFTAG_IMAGELENGTH, &height);
        if (width == 0 || height == 0) throw Error("TIFF error: the first page has no pixels");
        // 64-bit product: 70000 × 70000 is 4.9 billion, which would overflow 32 bits.
        if (std::int64_t{width} * height > kMaxPixels) throw Error(messages::kOutOfResources);
        size_ = {static_cast<int>(width), static_cast<int>(height)};

        char reason[1024] = {};
        if (TIFFRGBAImageOK(tiff_.get(), reason) == 0 || TIFFRGBAImageBegin(&image_, tiff_.get(), 0, reason) == 0) {
            // libtiff's first error is preferred over the text TIFFRGBAImageOK or
            // TIFFRGBAImageBegin wrote into reason.
            throw Error(std::string("TIFF error: ") + (input_.first_error.empty() ? reason : input_.first_error));
        }
        // The rows come as stored; turning them upright is ours (libtiff would only flip them,
        // never turn them a quarter).
        std::uint16_t orientation = ORIENTATION_TOPLEFT;
        // A value outside 1 to 8, or a missing tag, leaves the picture upright.
        if (TIFFGetField(tiff_.get(), TIFFTAG_ORIENTATION, &orientation) == 1 && orientation >= 1 && orientation <= 8) {
            orientation_ = static_cast<Orientation>(orientation);
        }
        // Both are set so that TIFFRGBAImageGet returns rows in stored order, top first.
        image_.orientation = ORIENTATION_TOPLEFT;
        image_.req_orientation = ORIENTATION_TOPLEFT;

        // A band is what libtiff decodes in one go: a strip, or a row of tiles.
        std::uint32_t rows = 0;
        if (TIFFIsTiled(tiff_.get()) != 0) {
            TIFFGetField(tiff_.get(), TIFFTAG_TILELENGTH, &rows);
        } else if (TIFFGetField(tiff_.get(), TIFFTAG_ROWSPERSTRIP, &rows) == 0) {
            rows = height;
        }
        // Clamped so a band is never zero rows or longer than the picture: height 100 with
        // RowsPerStrip 4294967295 gives a band of 100.
        band_ = static_cast<int>(std::clamp<std::uint32_t>(rows, 1, height));
        // The one-band raster must fit kMaxBuffer: a 20000 × 10000 picture stored as one strip
        // needs 800 000 000 bytes, over 536 870 912, and is refused.
        if (std::int64_t{width} * band_ * 4 > kMaxBuffer) {
            // The destructor does not run when the constructor throws, so the image is ended here.
            TIFFRGBAImageEnd(&image_);
            throw Error(messages::kOutOfResources);
        }
    }
    ~Reader() { TIFFRGBAImageEnd(&image_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    [[nodiscard]] Size size() const { return size_; }  // as stored
    [[nodiscard]] Orientation orientation() const { return orientation_; }
    [[nodiscard]] int band() const { return band_; }
    // Returned by reference so the profile can be moved out; after that move it is empty.
    [[nodiscard]] std::vector<std::uint8_t>& profile() { return profile_; }

    // Decodes rows [top, top + count) into `raster` (4 bytes a pixel: red, green, blue, alpha,
    // the colours already multiplied by alpha).
    void read_band(int top, int count, std::vector<std::uint32_t>& raster) {
        // The raster must hold width × count pixels; col_offset 0 always means the full width.
        image_.row_offset = top;
        image_.col_offset = 0;
        if (TIFFRGBAImageGet(&image_, raster.data(), std::uint32_t(size_.width), std::uint32_t(count)) == 0) fail();
    }

private:
    [[noreturn]] void fail() const { graphics::fail(input_); }

    Input& input_;
    // Declared before profile_ because profile_'s initializer reads from it; the members are built
    // in declaration order.
    UniqueTiff tiff_;
    std::vector<std::uint8_t> profile_;
    TIFFRGBAImage image_{};
    Size size_;
    Orientation orientation_ = Orientation::Upright;
    int band_ = 1;
};

// One raster row over white into 24-bit blue, green, red. The colours come multiplied by alpha.
void put_row(const std::uint32_t* raster, std::uint8_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = raster[x];
        // Premultiplied colour over white is c + 255 − a: red (128, 0, 0) at alpha 128 becomes
        // 255, 127, 127; min() caps a colour that exceeds its alpha.
        const unsigned transparent = 255 - TIFFGetA(pixel);
        out[3 * x] = std::uint8_t(std::min(255u, TIFFGetB(pixel) + transparent));
        out[3 * x + 1] = std::uint8_t(std::min(255u, TIFFGetG(pixel) + transparent));
        out[3 * x + 2] = std::uint8_t(std::min(255u, TIFFGetR(pixel) + transparent));
    }
}

DecodedPicture decode(Input& input) {
    Reader reader(input);
    const Size size = reader.size();
    const auto [width, height] = upright_size(reader.orientation(), size.width, size.height);
    // No fill is needed, because every stored row is written through UprightRows.
    Bitmap bitmap(width, height, 24, Bitmap::Fill::None);
    UprightRows upright(bitmap, reader.orientation(), size.width, size.height, 3);
    std::vector<std::uint32_t> raster(std::size_t(size.width) * std::size_t(reader.band()));
    for (int top = 0; top < size.height; top += reader.band()) {
        // The last band may be shorter: height 100 with bands of 32 gives 32, 32, 32 and 4.
        const int count = std::min(reader.band(), size.height - top);
        reader.read_band(top, count, raster);
        for (int y = 0; y < count; ++y) {
            put_row(raster.data() + std::size_t(y) * std::size_t(size.width), upright.row(top + y), size.width);
            // Passes the number of stored rows written so far.
            upright.done(top + y + 1);
        }
    }
    return {std::move(bitmap), std::move(reader.profile())};
}

}  // namespace

// Reads from memory; the profile is dropped.
Bitmap decode_tiff(std::span<const std::uint8_t> data) {
    Input input;
    input.data = data.data();
    input.size = data.size();
    return decode(input).picture;
}

DecodedPicture read_tiff(std::FILE* file) {
    Input input;
    input.file = file;
    return decode(input);
}

DecodedPreview read_tiff_reduced(std::FILE* file, Size box) {
    Input input;
    input.file = file;
    Reader reader(input);
    const Size size = reader.size();
    // Sampled in stored order to the stored shape of the upright fit, then turned.
    const bool turned = swaps_axes(reader.orientation());
    const Size upright = turned ? Size{size.height, size.width} : size;
    const Size fitted = fit_inside(upright, box);
    RowSampler sampler(size, turned ? Size{fitted.height, fitted.width} : fitted, reader.orientation());
    std::vector<std::uint32_t> raster(std::size_t(size.width) * std::size_t(reader.band()));
    std::vector<std::uint8_t> row(std::size_t(size.width) * 3);
    // Decoding stops as soon as no sampled row is left below the bands already read.
    for (int top = 0; top < size.height && sampler.next_wanted() < size.height; top += reader.band()) {
        const int count = std::min(reader.band(), size.height - top);
        // A band with no sampled row is skipped without being decoded.
        if (sampler.next_wanted() >= top + count) continue;  // no sampled row in this band
        reader.read_band(top, count, raster);
        for (int y = 0; y < count; ++y) {
            // Only the sampled rows are converted to 24 bits.
            if (sampler.next_wanted() != top + y) continue;
            put_row(raster.data() + std::size_t(y) * std::size_t(size.width), row.data(), size.width);
            sampler.offer(top + y, row.data(), 3);
        }
    }
    // The preview is reported with its upright full size, and the sample is turned upright.
    return {{upright, turned_upright(std::move(sampler).result(), reader.orientation())}, std::move(reader.profile())};
}

std::vector<std::uint8_t> tiff_embedded_profile(std::span<const std::uint8_t> data) {
    Input input;
    input.data = data.data();
    input.size = data.size();
    try {
        // Only the header and the first directory are read; any Error, whether from opening or
        // refusing, gives an empty profile.
        return icc_tag(open_tiff(input).get());
    } catch (const Error&) {
        return {};
    }
}

}  // namespace graphics
