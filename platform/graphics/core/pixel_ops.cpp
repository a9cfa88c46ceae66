// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/core/pixel_ops.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace graphics {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

[[nodiscard]] std::uint32_t to_display(Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// For each output index, the source index it samples, or -1 where that lies outside the picture.
[[nodiscard]] std::vector<int> sample_table(int out_size, int source_start, int source_size, int picture_size) {
    std::vector<int> table(static_cast<std::size_t>(out_size), -1);
    if (source_size <= 0) return table;
    for (int i = 0; i < out_size; ++i) {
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

// The sample columns of a 24 or 32-bit picture as byte offsets into a row, -1 where white.
// A sample whose four bytes from its offset would pass the row's end (only the last column of
// a 24-bit row without padding) is marked -2 and read byte by byte.
[[nodiscard]] std::vector<std::int64_t> byte_offsets(const std::vector<int>& columns, int bytes_per_pixel,
                                                     std::size_t stride) {
    std::vector<std::int64_t> offsets(columns.size());
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const std::int64_t offset = std::int64_t{columns[x]} * bytes_per_pixel;
        if (columns[x] < 0) {
            offsets[x] = -1;
        } else if (static_cast<std::uint64_t>(offset) + 4 > stride) {
            offsets[x] = -2;
        } else {
            offsets[x] = offset;
        }
    }
    return offsets;
}

// The display-format render of pictures stored blue, green, red (24 bits, or 32 bits with
// kMasks888). A large crop reads one cache line of the picture per sample or two, so each
// sample is kept to one table read and one four-byte load: this loop is what a drag pays.
void render_rows_blue_green_red(Bitmap& out, const Bitmap& picture, const std::vector<int>& rows,
                                const std::vector<std::int64_t>& offsets) {
    const int bytes_per_pixel = picture.bits_per_pixel() / 8;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(out.row(y));
        const int row = rows[static_cast<std::size_t>(y)];
        if (row < 0) {
            std::fill(line, line + out.width(), kWhite);
            continue;
        }
        if (y > 0 && row == rows[static_cast<std::size_t>(y) - 1]) {
            std::memcpy(line, out.row(y - 1), static_cast<std::size_t>(out.width()) * 4);  // repeated row
            continue;
        }
        const std::uint8_t* source = picture.row(row);
        for (std::size_t x = 0; x < offsets.size(); ++x) {
            const std::int64_t offset = offsets[x];
            std::uint32_t word;
            if (offset >= 0) {
                std::memcpy(&word, source + offset, 4);
            } else if (offset == -1) {
                word = kWhite;
            } else {
                const std::uint8_t* p = source + (picture.width() - 1) * bytes_per_pixel;
                word = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            }
            line[x] = word | 0xFF000000u;
        }
    }
}

// One axis of an area-average reduction. Measured in units where a source pixel spans
// `out_size` units and an output pixel `source_size` units, output pixel i covers the source
// pixels first..last (relative to the crop's start): the first with `first_weight` units, the
// last with `last_weight`, each one between with `out_size`. The weights of a pixel add up to
// `source_size`, so every sum stays in integers and the mean is exact.
struct AreaSpan {
    int first = 0;
    int last = 0;
    std::uint32_t first_weight = 0;
    std::uint32_t last_weight = 0;
};

[[nodiscard]] std::vector<AreaSpan> area_spans(int out_size, int source_size) {
    std::vector<AreaSpan> spans(static_cast<std::size_t>(out_size));
    for (int i = 0; i < out_size; ++i) {
        const std::int64_t start = static_cast<std::int64_t>(i) * source_size;
        const std::int64_t end = start + source_size;
        AreaSpan& span = spans[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(start / out_size);
        span.last = static_cast<int>((end - 1) / out_size);
        if (span.first == span.last) {
            span.first_weight = static_cast<std::uint32_t>(source_size);
        } else {
            span.first_weight =
                static_cast<std::uint32_t>((static_cast<std::int64_t>(span.first) + 1) * out_size - start);
            span.last_weight = static_cast<std::uint32_t>(end - static_cast<std::int64_t>(span.last) * out_size);
        }
    }
    return spans;
}

[[nodiscard]] std::uint32_t span_weight(const AreaSpan& span, int index, int out_size) {
    if (index == span.first) return span.first_weight;
    if (index == span.last) return span.last_weight;
    return static_cast<std::uint32_t>(out_size);
}

// Plain loops over contiguous bytes, in blocks of a fixed size so that the compiler turns each
// block into vector instructions even at -O2.
constexpr std::size_t kBlock = 16;

void add_row(std::uint32_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t count) {
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) sums[i + k] += row[i + k];
    }
    for (; i < count; ++i) sums[i] += row[i];
}

// Two rows at once: half the passes over the sums, which are larger than the rows.
void add_two_rows(std::uint32_t* __restrict sums, const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
                  std::size_t count) {
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) sums[i + k] += static_cast<std::uint32_t>(a[i + k] + b[i + k]);
    }
    for (; i < count; ++i) sums[i] += static_cast<std::uint32_t>(a[i] + b[i]);
}

void add_row_weighted(std::uint32_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t count,
                      std::uint32_t weight) {
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) sums[i + k] += row[i + k] * weight;
    }
    for (; i < count; ++i) sums[i] += row[i] * weight;
}

// The column sums of an output row: weighted + whole x full_weight + white, each sum then reset
// for the next output row.
void combine_rows(std::uint32_t* __restrict columns, std::uint32_t* __restrict weighted,
                  std::uint32_t* __restrict whole, std::size_t count, std::uint32_t full_weight, std::uint32_t white) {
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) columns[i + k] = weighted[i + k] + whole[i + k] * full_weight + white;
    }
    for (; i < count; ++i) columns[i] = weighted[i] + whole[i] * full_weight + white;
    std::fill(weighted, weighted + count, 0u);
    std::fill(whole, whole + count, 0u);
}

// One output row from the column sums (blue, green, red at the start of each of the crop's
// pixels, `BytesPerPixel` apart): each output pixel weighs the columns it covers.
template <std::size_t BytesPerPixel>
void reduce_columns(std::uint32_t* line, const std::uint32_t* columns, const std::vector<AreaSpan>& spans,
                    int out_width, double to_mean) {
    for (int x = 0; x < out_width; ++x) {
        const AreaSpan& span = spans[static_cast<std::size_t>(x)];
        const std::uint32_t* first = columns + static_cast<std::size_t>(span.first) * BytesPerPixel;
        std::uint64_t sum[3];
        for (std::size_t c = 0; c < 3; ++c) sum[c] = std::uint64_t{first[c]} * span.first_weight;
        if (span.last > span.first) {
            std::uint64_t between[3] = {};
            const std::uint32_t* last = columns + static_cast<std::size_t>(span.last) * BytesPerPixel;
            for (const std::uint32_t* column = first + BytesPerPixel; column < last; column += BytesPerPixel) {
                for (std::size_t c = 0; c < 3; ++c) between[c] += column[c];
            }
            for (std::size_t c = 0; c < 3; ++c) {
                sum[c] +=
                    between[c] * static_cast<std::uint64_t>(out_width) + std::uint64_t{last[c]} * span.last_weight;
            }
        }
        std::uint32_t channel[3];
        for (std::size_t c = 0; c < 3; ++c) {
            channel[c] = static_cast<std::uint32_t>(static_cast<double>(sum[c]) * to_mean + 0.5);
        }
        line[x] = 0xFF000000u | (channel[2] << 16) | (channel[1] << 8) | channel[0];
    }
}

}  // namespace

Bitmap render_crop(const Bitmap& picture, SourceRect source, int out_width, int out_height) {
    Bitmap out;
    render_crop_into(out, picture, source, out_width, out_height);
    return out;
}

void render_crop_into(Bitmap& out, const Bitmap& picture, SourceRect source, int out_width, int out_height) {
    if (out.width() != out_width || out.height() != out_height || out.bits_per_pixel() != 32 ||
        out.masks() != kMasks888 || out.empty()) {
        // Made before the old one goes, so a failed allocation leaves `out` as it was.
        out = Bitmap(out_width, out_height, 32, Bitmap::Fill::None);
    }
    if (out.empty()) return;
    if (picture.empty()) {
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(out.row(y));
            std::fill(line, line + out.width(), kWhite);
        }
        return;
    }

    const std::vector<int> columns = sample_table(out_width, source.left, source.width, picture.width());
    const std::vector<int> rows = sample_table(out_height, source.top, source.height, picture.height());

    switch (picture.bits_per_pixel()) {
        case 1: {
            const auto lookup = palette_lookup(picture);
            render_rows(out, picture, rows, columns,
                        [&](const std::uint8_t* r, std::size_t x) { return lookup[(r[x / 8] >> (7 - x % 8)) & 1]; });
            break;
        }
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
                return masked_to_display(static_cast<std::uint32_t>(r[2 * x] | (r[2 * x + 1] << 8)), masks);
            });
            break;
        }
        case 24: render_rows_blue_green_red(out, picture, rows, byte_offsets(columns, 3, picture.stride())); break;
        case 32: {
            const ChannelMasks masks = picture.masks();
            if (masks == kMasks888) {
                render_rows_blue_green_red(out, picture, rows, byte_offsets(columns, 4, picture.stride()));
            } else {
                render_rows(out, picture, rows, columns, [&](const std::uint8_t* r, std::size_t x) {
                    std::uint32_t word;
                    std::memcpy(&word, r + 4 * x, 4);
                    return masked_to_display(word, masks);
                });
            }
            break;
        }
        default:
            for (int y = 0; y < out.height(); ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(out.row(y));
                std::fill(line, line + out.width(), kWhite);
            }
            break;
    }
}

Bitmap render_crop_smooth(const Bitmap& picture, SourceRect source, int out_width, int out_height) {
    // Largest crop height whose column sums (at most 255 per row unit) fit 32 bits.
    constexpr std::int64_t kMaxSummedRows = 0xFFFFFFFFll / 255;
    const int inside_left = std::max(source.left, 0);
    const int inside_right = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(source.left) + source.width, picture.width()));
    const bool reduces = source.width >= out_width && source.height >= out_height;
    if (!reduces || out_width <= 0 || out_height <= 0 || picture.empty() || inside_left >= inside_right ||
        source.height > kMaxSummedRows) {
        return render_crop(picture, source, out_width, out_height);
    }

    Bitmap out(out_width, out_height, 32, Bitmap::Fill::None);
    const std::vector<AreaSpan> column_spans = area_spans(out_width, source.width);
    const std::vector<AreaSpan> row_spans = area_spans(out_height, source.height);

    // Rows are read straight from the picture where it holds blue, green, red bytes; any other
    // format is converted one row at a time.
    const bool direct =
        picture.bits_per_pixel() == 24 || (picture.bits_per_pixel() == 32 && picture.masks() == kMasks888);
    const std::size_t bytes_per_pixel = picture.bits_per_pixel() == 24 ? 3 : 4;
    const auto inside_count = static_cast<std::size_t>(inside_right - inside_left);
    const std::size_t row_bytes = inside_count * bytes_per_pixel;
    Bitmap converted_row;
    auto read_row = [&](int y) -> const std::uint8_t* {
        if (direct) return picture.row(y) + static_cast<std::size_t>(inside_left) * bytes_per_pixel;
        converted_row =
            render_crop(picture, {inside_left, y, inside_right - inside_left, 1}, inside_right - inside_left, 1);
        return converted_row.row(0);
    };

    std::vector<std::uint32_t> weighted(row_bytes);  // first and last rows of an output row, weighted
    std::vector<std::uint32_t> whole(row_bytes);     // rows in between, each of weight out_height
    // Column sums of one output row, laid out as the picture's pixels, for every crop column:
    // those outside the picture stay white.
    const std::uint32_t white_column = 255u * static_cast<std::uint32_t>(source.height);
    std::vector<std::uint32_t> columns(static_cast<std::size_t>(source.width) * bytes_per_pixel, white_column);
    std::uint32_t* inside_columns =
        columns.data() + static_cast<std::size_t>(inside_left - source.left) * bytes_per_pixel;
    const double to_mean = 1.0 / (static_cast<double>(source.width) * static_cast<double>(source.height));

    for (int y = 0; y < out_height; ++y) {
        const AreaSpan& rows = row_spans[static_cast<std::size_t>(y)];
        std::uint32_t white_weight = 0;         // weight of crop rows outside the picture
        const std::uint8_t* pending = nullptr;  // a whole row waiting for a second one
        for (int r = rows.first; r <= rows.last; ++r) {
            const std::uint32_t weight = span_weight(rows, r, out_height);
            const std::int64_t picture_row = static_cast<std::int64_t>(source.top) + r;
            if (picture_row < 0 || picture_row >= picture.height()) {
                white_weight += weight;
            } else if (weight != static_cast<std::uint32_t>(out_height)) {
                add_row_weighted(weighted.data(), read_row(static_cast<int>(picture_row)), row_bytes, weight);
            } else if (!direct) {
                add_row(whole.data(), read_row(static_cast<int>(picture_row)), row_bytes);
            } else if (pending == nullptr) {
                pending = read_row(static_cast<int>(picture_row));
            } else {
                add_two_rows(whole.data(), pending, read_row(static_cast<int>(picture_row)), row_bytes);
                pending = nullptr;
            }
        }
        if (pending != nullptr) add_row(whole.data(), pending, row_bytes);
        combine_rows(inside_columns, weighted.data(), whole.data(), row_bytes, static_cast<std::uint32_t>(out_height),
                     255u * white_weight);

        auto* line = reinterpret_cast<std::uint32_t*>(out.row(y));
        if (bytes_per_pixel == 3) {
            reduce_columns<3>(line, columns.data(), column_spans, out_width, to_mean);
        } else {
            reduce_columns<4>(line, columns.data(), column_spans, out_width, to_mean);
        }
    }
    return out;
}

}  // namespace graphics
