/*
 * Renders a rectangle of a 1-, 4- or 8-bit palette, 16- or 32-bit masked, or 24-bit picture into a
 * 32-bit bitmap of a given size by nearest sampling, with each pixel an opaque 0xFFRRGGBB word.
 * render_crop_into reuses the output when its size and layout already fit. It then builds one
 * sample table per axis mapping each output column or row to a source index, and picks a per-depth
 * pixel reader that render_rows applies line by line. Whatever falls outside the picture, an empty
 * picture, and any other depth come out white.
 */
#include "platform/graphics/pixel_ops.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace graphics {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

[[nodiscard]] std::uint32_t to_display(Rgb c) {
    // The same word layout the 24-bit reader builds from its blue, green, red bytes, with alpha
    // always 0xFF.
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// For each output index, the source index it samples, or -1 where that lies outside the picture.
[[nodiscard]] std::vector<int> sample_table(int out_size, int source_start, int source_size, int picture_size) {
    // Entries start at -1, so positions outside the picture, and every position when source_size
    // is zero or negative, render white.
    std::vector<int> table(static_cast<std::size_t>(out_size), -1);
    if (source_size <= 0) return table;
    for (int i = 0; i < out_size; ++i) {
        // The product is 64-bit so it cannot overflow int, and the division picks the nearest
        // source index below. For out_size 4, source_start 10 and source_size 6 the table is 10,
        // 11, 13, 14. For start -2 and size 4 it is -2, -1, 0, 1, and the negatives stay -1.
        const std::int64_t s = source_start + static_cast<std::int64_t>(i) * source_size / out_size;
        if (s >= 0 && s < picture_size) table[static_cast<std::size_t>(i)] = static_cast<int>(s);
    }
    return table;
}

// Colour lookup of a palette picture, with missing entries black.
[[nodiscard]] std::array<std::uint32_t, 256> palette_lookup(const Bitmap& picture) {
    std::array<std::uint32_t, 256> lookup{};
    lookup.fill(to_display({0, 0, 0}));
    const auto& palette = picture.palette();
    // Indexes past a short palette keep the black fill, and entries past 256 are ignored.
    for (std::size_t i = 0; i < palette.size() && i < lookup.size(); ++i) lookup[i] = to_display(palette[i]);
    return lookup;
}

[[nodiscard]] std::uint32_t masked_to_display(std::uint32_t word, const ChannelMasks& m) {
    return to_display({extract_channel(word, m.red), extract_channel(word, m.green), extract_channel(word, m.blue)});
}

// Fills one output row from one picture row; `read(row, x)` gives the display colour of column x.
template <typename ReadPixel>
void fill_row(std::uint32_t* out, const std::vector<int>& columns, const std::uint8_t* source_row, ReadPixel read) {
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const int column = columns[x];
        out[x] = column < 0 ? kWhite : read(source_row, static_cast<std::size_t>(column));
    }
}

template <typename ReadPixel>
void render_rows(Bitmap& out, const Bitmap& picture, const std::vector<int>& rows, const std::vector<int>& columns,
                 ReadPixel read) {
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(out.row(y));
        const int row = rows[static_cast<std::size_t>(y)];
        if (row < 0) {
            std::fill(line, line + out.width(), kWhite);
        } else if (y > 0 && row == rows[static_cast<std::size_t>(y) - 1]) {
            std::memcpy(line, out.row(y - 1), static_cast<std::size_t>(out.width()) * 4);  // repeated row
        } else {
            fill_row(line, columns, picture.row(row), read);
        }
    }
}

}  // namespace

Bitmap render_crop(const Bitmap& picture, SourceRect source, int out_width, int out_height) {
    Bitmap out;
    render_crop_into(out, picture, source, out_width, out_height);
    return out;
}

void render_crop_into(Bitmap& out, const Bitmap& picture, SourceRect source, int out_width, int out_height) {
    // An output that already has this size and the 32-bit kMasks888 layout is reused, so repeated
    // renders at one size allocate nothing.
    if (out.width() != out_width || out.height() != out_height || out.bits_per_pixel() != 32 ||
        out.masks() != kMasks888 || out.empty()) {
        // Made before the old one goes, so a failed allocation leaves `out` as it was.
        out = Bitmap(out_width, out_height, 32, Bitmap::Fill::None);
    }
    // A zero dimension leaves nothing to draw.
    if (out.empty()) return;
    if (picture.empty()) {
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(out.row(y));
            std::fill(line, line + out.width(), kWhite);
        }
        return;
    }

    // Both tables are built once per call, and the column table is shared by every row.
    const std::vector<int> columns = sample_table(out_width, source.left, source.width, picture.width());
    const std::vector<int> rows = sample_table(out_height, source.top, source.height, picture.height());

    switch (picture.bits_per_pixel()) {
        // Bit 7 of each byte is the leftmost pixel: x 10 reads byte 1 shifted right by 5.
        case 1: {
            const auto lookup = palette_lookup(picture);
            render_rows(out, picture, rows, columns,
                        [&](const std::uint8_t* r, std::size_t x) { return lookup[(r[x / 8] >> (7 - x % 8)) & 1]; });
            break;
        }
        // The high nibble is the even column: x 5 reads the low nibble of byte 2.
        case 4: {
            const auto lookup = palette_lookup(picture);
            render_rows(out, picture, rows, columns, [&](const std::uint8_t* r, std::size_t x) {
                return lookup[(r[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
            });
            break;
        }
        case 8: {
            const auto lookup = palette_lookup(picture);
            render_rows(out, picture, rows, columns,
                        [&](const std::uint8_t* r, std::size_t x) { return lookup[r[x]]; });
            break;
        }
        case 16: {
            const ChannelMasks masks = picture.masks();
            render_rows(out, picture, rows, columns, [&](const std::uint8_t* r, std::size_t x) {
                // The 16-bit word is assembled low byte first, then decoded through the picture's
                // own masks.
                return masked_to_display(static_cast<std::uint32_t>(r[2 * x] | (r[2 * x + 1] << 8)), masks);
            });
            break;
        }
        case 24:
            render_rows(out, picture, rows, columns, [](const std::uint8_t* r, std::size_t x) {
                const std::uint8_t* p = r + 3 * x;
                return 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            });
            break;
        case 32: {
            const ChannelMasks masks = picture.masks();
            // With the standard masks the word already is a display pixel and only alpha is set.
            // Other masks go through each channel's extraction, and memcpy reads the word at any
            // alignment.
            if (masks == kMasks888) {
                render_rows(out, picture, rows, columns, [](const std::uint8_t* r, std::size_t x) {
                    std::uint32_t word;
                    std::memcpy(&word, r + 4 * x, 4);
                    return word | 0xFF000000u;
                });
            } else {
                render_rows(out, picture, rows, columns, [&](const std::uint8_t* r, std::size_t x) {
                    std::uint32_t word;
                    std::memcpy(&word, r + 4 * x, 4);
                    return masked_to_display(word, masks);
                });
            }
            break;
        }
        // Any other depth has no reader and is drawn as white.
        default:
            for (int y = 0; y < out.height(); ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(out.row(y));
                std::fill(line, line + out.width(), kWhite);
            }
            break;
    }
}

}  // namespace graphics
