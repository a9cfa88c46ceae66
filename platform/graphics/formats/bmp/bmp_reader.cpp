// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/bmp/bmp_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/colour/rgb_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/file_io.h"

namespace graphics {

namespace {

constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitfields = 3;
constexpr std::uint32_t kCompressionAlphaBitfields = 6;  // four masks after a 40-byte header

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kLargestHeaderSize = 124;  // V5

[[noreturn]] void fail_read() { throw Error(messages::kStreamRead); }
[[noreturn]] void fail_invalid() { throw Error(messages::kInvalidBitmap); }

[[nodiscard]] std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
[[nodiscard]] std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
[[nodiscard]] std::int32_t i32(const std::uint8_t* p) { return static_cast<std::int32_t>(u32(p)); }

// Where the bytes come from. Files are read row by row straight into the bitmap, so a big
// picture never exists twice in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `count` bytes; fewer only when the data ends.
    virtual std::size_t read_up_to(std::uint8_t* out, std::size_t count) = 0;
    // Moves forward; false when the data ends first.
    virtual bool skip(std::uint64_t count) = 0;
    // Bytes left, when that can be known (not for a pipe).
    [[nodiscard]] virtual std::optional<std::uint64_t> remaining() const = 0;
    // Bytes passed since the start.
    [[nodiscard]] virtual std::uint64_t position() const = 0;

    void read_exact(std::uint8_t* out, std::size_t count) {
        if (read_up_to(out, count) != count) fail_read();
    }
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t read_up_to(std::uint8_t* out, std::size_t count) override {
        const std::size_t n = std::min(count, data_.size() - offset_);
        if (n != 0) std::memcpy(out, data_.data() + offset_, n);
        offset_ += n;
        return n;
    }
    bool skip(std::uint64_t count) override {
        if (count > data_.size() - offset_) {
            offset_ = data_.size();
            return false;
        }
        offset_ += static_cast<std::size_t>(count);
        return true;
    }
    [[nodiscard]] std::optional<std::uint64_t> remaining() const override { return data_.size() - offset_; }
    [[nodiscard]] std::uint64_t position() const override { return offset_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t offset_ = 0;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(std::FILE* file) : file_(file) {
        struct stat info {};
        if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0) {
            size_ = static_cast<std::uint64_t>(info.st_size);
        }
    }

    std::size_t read_up_to(std::uint8_t* out, std::size_t count) override {
        std::size_t done = 0;
        while (done < count) {
            const std::size_t n = std::fread(out + done, 1, count - done, file_);
            if (n == 0) break;
            done += n;
        }
        // an I/O error must not pass for the end of the file (an empty file reads as a picture)
        if (done < count && std::ferror(file_)) fail_read();
        position_ += done;
        return done;
    }
    bool skip(std::uint64_t count) override {
        if (size_) {
            if (count > *remaining()) return false;
            if (fseeko(file_, static_cast<off_t>(count), SEEK_CUR) == 0) {
                position_ += count;
                return true;
            }
        }
        std::array<std::uint8_t, 4096> scratch{};
        while (count > 0) {
            const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, scratch.size()));
            if (read_up_to(scratch.data(), chunk) != chunk) return false;
            count -= chunk;
        }
        return true;
    }
    [[nodiscard]] std::optional<std::uint64_t> remaining() const override {
        if (!size_) return std::nullopt;
        return *size_ - std::min(position_, *size_);
    }
    [[nodiscard]] std::uint64_t position() const override { return position_; }

private:
    std::FILE* file_ = nullptr;
    std::uint64_t position_ = 0;
    std::optional<std::uint64_t> size_;
};

// Byte-at-a-time reading for the RLE codes, buffered so a file source is not asked per byte.
class CodeReader {
public:
    explicit CodeReader(ByteSource& source) : source_(source) {}

    [[nodiscard]] bool next(std::uint8_t& byte) {
        if (offset_ == filled_) {
            filled_ = source_.read_up_to(buffer_.data(), buffer_.size());
            offset_ = 0;
            if (filled_ == 0) return false;
        }
        byte = buffer_[offset_++];
        return true;
    }
    // Inside a code the data must go on: ending there means the file was cut short.
    [[nodiscard]] std::uint8_t need() {
        std::uint8_t byte = 0;
        if (!next(byte)) fail_read();
        return byte;
    }

private:
    ByteSource& source_;
    std::array<std::uint8_t, 16384> buffer_{};
    std::size_t offset_ = 0;
    std::size_t filled_ = 0;
};

// The colour space a V4 or V5 header names.
constexpr std::uint32_t kCalibratedRgb = 0;             // endpoints and gammas in the header
constexpr std::uint32_t kEmbeddedProfile = 0x4D424544;  // 'MBED': an ICC profile in the file
struct ColourSpace {
    std::uint32_t type = 0x73524742;  // 'sRGB' ('Win ' is the same; 'LINK', a profile in another file, is never opened)
    std::array<std::int32_t, 9> endpoints{};  // red, green, blue as CIE XYZ, fixed point 2.30
    std::array<std::uint32_t, 3> gammas{};    // red, green, blue, fixed point 16.16
    std::uint64_t profile_offset = 0;         // from the file's start
    std::uint32_t profile_size = 0;

    [[nodiscard]] bool embedded() const { return type == kEmbeddedProfile && profile_size != 0; }
};

struct Header {
    std::uint32_t header_size = 0;
    std::uint32_t pixel_offset = 0;
    int width = 0;
    int height = 0;  // always positive; top_down tells the row order
    bool top_down = false;
    int bits_per_pixel = 0;
    std::uint32_t compression = kCompressionRgb;
    std::uint32_t colours_used = 0;
    std::size_t palette_entry_size = 4;  // 3 with the core header
    ChannelMasks masks;
    ColourSpace colour;
};

[[nodiscard]] bool contiguous(std::uint32_t mask) {
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Masks must each name a run of bits inside the pixel and must not share bits.
[[nodiscard]] bool valid_masks(const ChannelMasks& m, int bits_per_pixel) {
    const std::uint32_t inside = bits_per_pixel == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (const std::uint32_t mask : {m.red, m.green, m.blue}) {
        if (mask == 0 || (mask & ~inside) != 0 || !contiguous(mask)) return false;
    }
    return (m.red & m.green) == 0 && (m.red & m.blue) == 0 && (m.green & m.blue) == 0;
}

// Reads and checks everything up to the colour table; the source is left just after the
// headers (and the masks that may follow a 40-byte header). Returns the position reached.
std::uint64_t read_headers(ByteSource& source, Header& h) {
    std::array<std::uint8_t, kLargestHeaderSize> info{};
    source.read_exact(info.data(), 4);
    h.header_size = u32(info.data());
    switch (h.header_size) {
        case 12:
        case 40:
        case 52:
        case 56:
        case 108:
        case 124: break;
        default: fail_invalid();
    }
    source.read_exact(info.data() + 4, h.header_size - 4);
    std::uint64_t position = kFileHeaderSize + h.header_size;

    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned planes = 0;
    if (h.header_size == kCoreHeaderSize) {
        width = u16(info.data() + 4);
        height = u16(info.data() + 6);
        planes = u16(info.data() + 8);
        h.bits_per_pixel = u16(info.data() + 10);
        h.palette_entry_size = 3;
        if (h.bits_per_pixel != 1 && h.bits_per_pixel != 4 && h.bits_per_pixel != 8 && h.bits_per_pixel != 24) {
            fail_invalid();
        }
    } else {
        width = i32(info.data() + 4);
        height = i32(info.data() + 8);
        planes = u16(info.data() + 12);
        h.bits_per_pixel = u16(info.data() + 14);
        h.compression = u32(info.data() + 16);
        h.colours_used = u32(info.data() + 32);
        if (h.header_size >= 52) {
            h.masks = {u32(info.data() + 40), u32(info.data() + 44), u32(info.data() + 48)};
        }
        if (h.header_size >= 108) {
            h.colour.type = u32(info.data() + 56);
            for (std::size_t i = 0; i < h.colour.endpoints.size(); ++i) {
                h.colour.endpoints[i] = i32(info.data() + 60 + 4 * i);
            }
            for (std::size_t i = 0; i < h.colour.gammas.size(); ++i) h.colour.gammas[i] = u32(info.data() + 96 + 4 * i);
        }
        if (h.header_size >= 124) {
            h.colour.profile_offset = kFileHeaderSize + std::uint64_t{u32(info.data() + 112)};
            h.colour.profile_size = u32(info.data() + 116);
        }
    }

    if (planes != 1) fail_invalid();
    switch (h.bits_per_pixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default: fail_invalid();
    }
    if (width <= 0 || height == 0 || height == INT32_MIN) fail_invalid();
    h.top_down = height < 0;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height < 0 ? -height : height);
    // No table holds more than 256 colours; a bigger count is garbage, not a reason to allocate.
    if (h.colours_used > 256) fail_invalid();

    switch (h.compression) {
        case kCompressionRgb: break;
        case kCompressionRle8:
        case kCompressionRle4:
            // run-length data is defined bottom-up only
            if (h.bits_per_pixel != (h.compression == kCompressionRle8 ? 8 : 4) || h.top_down) fail_invalid();
            break;
        case kCompressionBitfields:
        case kCompressionAlphaBitfields: {
            if (h.bits_per_pixel != 16 && h.bits_per_pixel != 32) fail_invalid();
            if (h.header_size == kInfoHeaderSize) {
                const std::size_t count = h.compression == kCompressionBitfields ? 12 : 16;
                std::array<std::uint8_t, 16> bytes{};
                source.read_exact(bytes.data(), count);
                position += count;
                h.masks = {u32(bytes.data()), u32(bytes.data() + 4), u32(bytes.data() + 8)};
            } else if (h.header_size == kCoreHeaderSize) {
                fail_invalid();
            }
            if (!valid_masks(h.masks, h.bits_per_pixel)) fail_invalid();
            break;
        }
        default: fail_invalid();  // JPEG or PNG inside a bitmap, OS/2 codings and the like
    }

    if (static_cast<std::int64_t>(h.width) * h.height > kMaxPixels) throw Error(messages::kOutOfResources);
    return position;
}

void read_uncompressed(ByteSource& source, const Header& h, Bitmap& bitmap) {
    const std::size_t stride = bitmap.stride();
    const std::size_t row_bytes = (static_cast<std::size_t>(h.width) * h.bits_per_pixel + 7) / 8;
    for (int i = 0; i < h.height; ++i) {
        std::uint8_t* row = bitmap.row(h.top_down ? i : h.height - 1 - i);
        if (i + 1 < h.height) {
            source.read_exact(row, stride);
        } else {
            // some writers leave out the padding after the last row
            source.read_exact(row, row_bytes);
            std::memset(row + row_bytes, 0, stride - row_bytes);
        }
    }
}

// Run-length data. A file that ends between two codes before the end-of-bitmap code is taken
// as complete: the pixels not reached keep index 0. Ending inside a code is a cut-short file.
// Runs and moves that leave the row or the picture are refused, so nothing is written outside.
// `row_at(y)` gives the row to write for stored row y (counted from the bottom); y never goes down.
template <class RowAt>
void read_run_length(ByteSource& source, const Header& h, RowAt row_at) {
    const bool four_bits = h.bits_per_pixel == 4;
    const std::int64_t width = h.width;
    const std::int64_t height = h.height;
    std::int64_t x = 0;
    std::int64_t y = 0;  // counted from the bottom row, as stored
    auto put = [&](std::int64_t column, std::uint8_t value) {
        std::uint8_t* row = row_at(static_cast<int>(y));
        if (!four_bits) {
            row[column] = value;
        } else if (column % 2 == 0) {
            row[column / 2] = static_cast<std::uint8_t>((row[column / 2] & 0x0F) | (value << 4));
        } else {
            row[column / 2] = static_cast<std::uint8_t>((row[column / 2] & 0xF0) | (value & 0x0F));
        }
    };

    CodeReader in(source);
    std::array<std::uint8_t, 256> literal{};
    for (;;) {
        std::uint8_t count = 0;
        if (!in.next(count)) return;
        const std::uint8_t second = in.need();
        if (count > 0) {
            if (y >= height || x + count > width) fail_invalid();
            for (int i = 0; i < count; ++i) {
                const std::uint8_t value = !four_bits ? second : (i % 2 == 0 ? second >> 4 : second & 0x0F);
                put(x + i, value);
            }
            x += count;
            continue;
        }
        switch (second) {
            case 0:  // end of line
                if (y >= height) fail_invalid();
                x = 0;
                ++y;
                break;
            case 1:  // end of bitmap
                return;
            case 2: {  // move right and up
                const std::uint8_t dx = in.need();
                const std::uint8_t dy = in.need();
                if (x + dx > width || y + dy > height) fail_invalid();
                x += dx;
                y += dy;
                break;
            }
            default: {  // literal pixels, padded to an even number of bytes
                const int pixels = second;
                if (y >= height || x + pixels > width) fail_invalid();
                const std::size_t bytes = four_bits ? (pixels + 1) / 2 : pixels;
                for (std::size_t i = 0; i < bytes; ++i) literal[i] = in.need();
                for (int i = 0; i < pixels; ++i) {
                    const std::uint8_t value =
                        !four_bits ? literal[i] : (i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 0x0F);
                    put(x + i, value);
                }
                x += pixels;
                std::uint8_t padding = 0;
                if (bytes % 2 != 0) (void)in.next(padding);  // may be missing at the very end
                break;
            }
        }
    }
}

// Where a file's pixels are and how to read them: everything before the pixel data.
struct Layout {
    Header h;
    std::vector<Rgb> palette;
    bool compressed = false;
    std::optional<std::vector<std::uint8_t>> profile;  // an embedded profile read on the way to the pixels

    [[nodiscard]] Bitmap new_bitmap(int width, int height, Bitmap::Fill fill) const {
        Bitmap bitmap(width, height, h.bits_per_pixel, fill);
        if (h.bits_per_pixel <= 8) bitmap.palette() = palette;
        if (h.compression == kCompressionBitfields || h.compression == kCompressionAlphaBitfields) {
            bitmap.set_masks(h.masks);
        }
        return bitmap;
    }
};

// Reads up to the pixel data; nothing when the file is empty (an empty picture).
std::optional<Layout> read_layout(ByteSource& source) {
    std::array<std::uint8_t, kFileHeaderSize> file_header{};
    const std::size_t got = source.read_up_to(file_header.data(), file_header.size());
    if (got == 0) return std::nullopt;
    if (got < file_header.size()) fail_read();
    if (file_header[0] != 'B' || file_header[1] != 'M') fail_invalid();

    Layout layout;
    Header& h = layout.h;
    h.pixel_offset = u32(file_header.data() + 10);
    std::uint64_t position = read_headers(source, h);
    const std::uint64_t headers_end = position;

    const bool indexed = h.bits_per_pixel <= 8;
    const std::uint64_t full_table = indexed ? (1u << h.bits_per_pixel) : 0;
    const std::uint64_t wanted_entries =
        indexed ? (h.colours_used != 0 ? std::min<std::uint64_t>(h.colours_used, full_table) : full_table)
                : h.colours_used;
    // A zero offset (seen in old files) means the pixels follow the colour table.
    const std::uint64_t pixel_offset =
        h.pixel_offset != 0 ? h.pixel_offset : headers_end + wanted_entries * h.palette_entry_size;
    if (pixel_offset < headers_end) fail_invalid();

    if (indexed) {
        // The colour table ends where the pixels begin, whatever the header claims.
        const std::uint64_t room = (pixel_offset - headers_end) / h.palette_entry_size;
        const std::size_t entries = static_cast<std::size_t>(std::min(wanted_entries, room));
        std::array<std::uint8_t, 256 * 4> table{};
        source.read_exact(table.data(), entries * h.palette_entry_size);
        position += entries * h.palette_entry_size;
        layout.palette.reserve(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* e = table.data() + i * h.palette_entry_size;
            layout.palette.push_back({e[2], e[1], e[0]});
        }
    }
    // An embedded profile between the colour table and the pixels is read on the way.
    const ColourSpace& colour = h.colour;
    if (colour.embedded() && colour.profile_size <= kMaxProfileBytes && colour.profile_offset >= position &&
        colour.profile_offset + colour.profile_size <= pixel_offset) {
        if (!source.skip(colour.profile_offset - position)) fail_read();
        std::vector<std::uint8_t> bytes(colour.profile_size);
        const std::size_t profile_read = source.read_up_to(bytes.data(), bytes.size());
        position = colour.profile_offset + profile_read;
        if (profile_read == bytes.size()) layout.profile = std::move(bytes);
    }
    if (!source.skip(pixel_offset - position)) fail_read();

    layout.compressed = h.compression == kCompressionRle8 || h.compression == kCompressionRle4;
    if (!layout.compressed) {
        // Refuse a cut-short file before allocating room for the pixels it claims.
        const std::uint64_t stride = Bitmap::stride_for(h.width, h.bits_per_pixel);
        const std::uint64_t row_bytes = (static_cast<std::uint64_t>(h.width) * h.bits_per_pixel + 7) / 8;
        const std::uint64_t needed = stride * static_cast<std::uint64_t>(h.height - 1) + row_bytes;
        const auto left = source.remaining();
        if (left && *left < needed) fail_read();
    }
    return layout;
}

// The ICC profile of a calibrated colour space's endpoints and gammas.
std::vector<std::uint8_t> calibrated_profile(const ColourSpace& colour) {
    constexpr double kOne = 1 << 30;  // fixed point 2.30
    std::array<Chromaticity, 3> primaries;
    std::array<double, 3> white{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double x = colour.endpoints[3 * i] / kOne, y = colour.endpoints[3 * i + 1] / kOne,
                     z = colour.endpoints[3 * i + 2] / kOne;
        const double sum = x + y + z;
        if (!(sum > 0)) return {};
        primaries[i] = {x / sum, y / sum};
        white[0] += x, white[1] += y, white[2] += z;
    }
    // The white is where the three primaries at full strength add up to.
    const double white_sum = white[0] + white[1] + white[2];
    return rgb_profile({{white[0] / white_sum, white[1] / white_sum}, primaries[0], primaries[1], primaries[2]},
                       {power_curve(colour.gammas[0] / 65536.0), power_curve(colour.gammas[1] / 65536.0),
                        power_curve(colour.gammas[2] / 65536.0)});
}

// The profile of the colour space the header names, once the pixels are read: an embedded one
// read on the way to the pixels, or one after them (read now, moving on only), or one built
// from calibrated endpoints. A profile that cannot be read leaves the picture as sRGB: it never
// costs the user the picture.
std::vector<std::uint8_t> colour_profile(ByteSource& source, const Layout& layout) {
    const ColourSpace& colour = layout.h.colour;
    if (colour.type == kCalibratedRgb) return calibrated_profile(colour);
    if (!colour.embedded() || colour.profile_size > kMaxProfileBytes) return {};
    if (layout.profile) return *layout.profile;
    const std::uint64_t at = source.position();
    if (colour.profile_offset < at) return {};
    try {
        if (!source.skip(colour.profile_offset - at)) return {};
        std::vector<std::uint8_t> bytes(colour.profile_size);
        if (source.read_up_to(bytes.data(), bytes.size()) != bytes.size()) return {};
        return bytes;
    } catch (const Error&) {
        return {};
    }
}

DecodedPicture decode(ByteSource& source) {
    const std::optional<Layout> layout = read_layout(source);
    if (!layout) return {};
    const Header& h = layout->h;
    Bitmap bitmap =
        layout->new_bitmap(h.width, h.height, layout->compressed ? Bitmap::Fill::White : Bitmap::Fill::None);
    if (layout->compressed) {
        read_run_length(source, h, [&](int y) { return bitmap.row(h.height - 1 - y); });
    } else {
        read_uncompressed(source, h, bitmap);
    }
    return {std::move(bitmap), colour_profile(source, *layout)};
}

// Copies pixel `from` of one row to pixel `to` of another, at any depth. 1 and 4-bit target
// rows must start out zero.
void copy_pixel(const std::uint8_t* source, std::size_t from, std::uint8_t* target, std::size_t to, int bits) {
    switch (bits) {
        case 1:
            target[to / 8] |= static_cast<std::uint8_t>(((source[from / 8] >> (7 - from % 8)) & 1) << (7 - to % 8));
            break;
        case 4: {
            const int nibble = (source[from / 2] >> (from % 2 == 0 ? 4 : 0)) & 0x0F;
            target[to / 2] |= static_cast<std::uint8_t>(nibble << (to % 2 == 0 ? 4 : 0));
            break;
        }
        default: {
            const std::size_t bytes = static_cast<std::size_t>(bits) / 8;
            std::memcpy(target + to * bytes, source + from * bytes, bytes);
        }
    }
}

// The reduced copy of a preview, sampled by nearest pixel while the rows go by: thumbnail row
// (or column) i shows picture row i * height / thumbnail height, top-down.
class Sampler {
public:
    Sampler(const Layout& layout, Size size)
        : picture_height_(layout.h.height),
          bits_(layout.h.bits_per_pixel),
          thumbnail_(layout.new_bitmap(size.width, size.height, Bitmap::Fill::White)) {
        if (bits_ <= 4) std::memset(thumbnail_.row(0), 0, thumbnail_.stride() * std::size_t(size.height));
        columns_.resize(static_cast<std::size_t>(size.width));
        for (int i = 0; i < size.width; ++i) columns_[i] = std::int64_t{i} * layout.h.width / size.width;
    }

    // The picture row (top-down) that thumbnail row i samples.
    [[nodiscard]] int picture_row(int i) const {
        return static_cast<int>(std::int64_t{i} * picture_height_ / thumbnail_.height());
    }
    [[nodiscard]] int rows() const { return thumbnail_.height(); }

    void take(int i, const std::uint8_t* picture_row) {
        std::uint8_t* out = thumbnail_.row(i);
        for (std::size_t x = 0; x < columns_.size(); ++x)
            copy_pixel(picture_row, std::size_t(columns_[x]), out, x, bits_);
    }

    [[nodiscard]] Bitmap result() && { return std::move(thumbnail_); }

private:
    int picture_height_;
    int bits_;
    Bitmap thumbnail_;
    std::vector<std::int64_t> columns_;
};

DecodedPreview read_thumbnail(ByteSource& source, Size box) {
    const std::optional<Layout> layout = read_layout(source);
    if (!layout) return {};
    const Header& h = layout->h;
    const Size size{h.width, h.height};
    Sampler sampler(*layout, fit_inside(size, box));
    const std::size_t stride = Bitmap::stride_for(h.width, h.bits_per_pixel);
    std::vector<std::uint8_t> row(stride);

    if (layout->compressed) {
        // Codes only move up the picture: each stored row is finished when the next one starts.
        int current = -1;  // stored row in `row`
        int next = 0;      // the next thumbnail row to fill, bottom-up: rows() - 1 - next
        auto finish_rows_before = [&](int stored) {
            while (next < sampler.rows()) {
                const int i = sampler.rows() - 1 - next;
                const int wanted = h.height - 1 - sampler.picture_row(i);  // as stored
                if (wanted >= stored) break;
                if (wanted == current) sampler.take(i, row.data());  // else never written: index 0
                ++next;
            }
        };
        read_run_length(source, h, [&](int y) {
            if (y != current) {
                finish_rows_before(y);
                std::fill(row.begin(), row.end(), 0);
                current = y;
            }
            return row.data();
        });
        finish_rows_before(h.height);
        return {{size, std::move(sampler).result()}, colour_profile(source, *layout)};
    }

    // Uncompressed rows: read the sampled ones, skip the rest.
    const std::size_t row_bytes = (static_cast<std::size_t>(h.width) * h.bits_per_pixel + 7) / 8;
    std::int64_t position = 0;  // stored rows passed
    for (int n = 0; n < sampler.rows(); ++n) {
        const int i = h.top_down ? n : sampler.rows() - 1 - n;
        const std::int64_t stored = h.top_down ? sampler.picture_row(i) : h.height - 1 - sampler.picture_row(i);
        if (!source.skip(static_cast<std::uint64_t>(stored - position) * stride)) fail_read();
        // some writers leave out the padding after the last row
        source.read_exact(row.data(), stored + 1 < h.height ? stride : row_bytes);
        position = stored + 1;
        sampler.take(i, row.data());
    }
    return {{size, std::move(sampler).result()}, colour_profile(source, *layout)};
}

}  // namespace

Bitmap decode_bmp(std::span<const std::uint8_t> data) {
    MemorySource source(data);
    return decode(source).picture;
}

DecodedPicture read_bmp(std::FILE* file) {
    FileSource source(file);
    return decode(source);
}

DecodedPreview read_bmp_reduced(std::FILE* file, Size box) {
    FileSource source(file);
    return read_thumbnail(source, box);
}

Bitmap read_bmp_file(const std::string& path) {
    const UniqueFile file = open_for_reading(path);
    return read_bmp(file.get()).picture;
}

Thumbnail read_bmp_thumbnail(const std::string& path, Size box) {
    const UniqueFile file = open_for_reading(path);
    return std::move(read_bmp_reduced(file.get(), box).thumbnail);
}

}  // namespace graphics
