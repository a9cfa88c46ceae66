// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/png/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/exif_orientation.h"
#include "platform/graphics/core/row_sampler.h"
#include "platform/graphics/core/upright_rows.h"
#include "platform/graphics/formats/png/png_chunks.h"

namespace graphics {

namespace {

// Everything libpng's callbacks and a longjmp touch is plain data: a longjmp out of libpng
// must never skip a destructor. The functions that call setjmp hold no object with one.
struct Input {
    std::FILE* file = nullptr;  // or, when null, the bytes below
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};

struct Session {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Input input;
    char reason[200] = {};
};

void on_error(png_structp png, png_const_charp message) {
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    std::snprintf(session->reason, sizeof session->reason, "%s", message != nullptr ? message : "unknown fault");
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;           // 7 when interlaced
    bool own_passes = false;  // interlaced, the passes' pixels placed by us rather than by libpng
    int bytes_per_pixel = 3;  // after the transforms: blue, green, red (, alpha)
    Orientation orientation = Orientation::Upright;
};

// An Exif block keeps its first IFD near its start: this much of an eXIf chunk is read.
constexpr std::size_t kMaxExifBytes = 64 * 1024;

// Reads up to `length` bytes at the input's position; false when none are left.
bool read_some(Input& input, std::uint8_t* out, std::size_t length, std::size_t& got) {
    if (input.file != nullptr) {
        got = std::fread(out, 1, length, input.file);
    } else {
        got = std::min(length, input.size - input.position);
        if (got > 0) std::memcpy(out, input.data + input.position, got);
        input.position += got;
    }
    return got > 0;
}

void on_read(png_structp png, png_bytep out, png_size_t length) {
    std::size_t got = 0;
    read_some(static_cast<Session*>(png_get_io_ptr(png))->input, out, length, got);
    if (got != length) png_error(png, "unexpected end of file");
}

bool skip(Input& input, std::uint64_t length) {
    if (input.file != nullptr) {
        return length <= 0x7FFFFFFF && std::fseek(input.file, static_cast<long>(length), SEEK_CUR) == 0;
    }
    if (length > input.size - input.position) return false;
    input.position += length;
    return true;
}

// A chunk's data is read whole only up to these sizes; past them it is skipped (a profile's
// compressed form is far smaller than its limit, and a text of Exif far smaller than this).
constexpr std::uint64_t kMaxIccpChunkBytes = 4 * kMaxProfileBytes;
constexpr std::uint64_t kMaxTextChunkBytes = 4 * kMaxExifBytes;

// What the chunk walk finds besides libpng: the orientation and the colour profile.
struct ChunkFacts {
    Orientation orientation = Orientation::Upright;
    bool from_iccp = false;  // the profile is the iCCP chunk's (empty when that is malformed)
    std::vector<std::uint8_t> icc_profile;
};

// Reads a chunk's data and CRC: `typed` gets the type and then the data, `crc_ok` whether the
// CRC matches. False when the file ends first.
bool read_chunk(Input& input, const std::uint8_t* type, std::uint32_t length, std::vector<std::uint8_t>& typed,
                bool& crc_ok) {
    typed.resize(std::size_t{length} + 8);
    std::memcpy(typed.data(), type, 4);
    std::size_t got = 0;
    if (!read_some(input, typed.data() + 4, std::size_t{length} + 4, got) || got != std::size_t{length} + 4) {
        return false;
    }
    const std::uint32_t stored_crc = png_get_uint_32(typed.data() + 4 + length);
    typed.resize(std::size_t{length} + 4);
    crc_ok = png::crc_matches(typed, stored_crc);
    return true;
}

// The orientation and the colour profile, from one walk over the chunk list ahead of libpng,
// reading only the chunk headers and the few chunks it wants, after which the input is put back
// at its start. The orientation comes from eXIf wherever it lies (writers put it before the
// pixels or after them, as ImageMagick does), else from ImageMagick's "Raw profile type exif"
// text; the profile from iCCP before the pixels, else none for an sRGB chunk, else from cHRM
// and gAMA. Anything unexpected ends the walk with what was found; faults in the chunks
// themselves are libpng's to find.
ChunkFacts walk_chunks(Input& input) {
    ChunkFacts facts;
    std::optional<Orientation> exif_orientation;
    std::optional<Orientation> text_orientation;
    bool seen_pixels = false, seen_iccp = false, seen_srgb = false;
    std::vector<std::uint8_t> chrm, gama, typed;
    bool crc_ok = false;
    std::uint8_t header[8];
    std::size_t got = 0;
    if (read_some(input, header, 8, got) && got == 8 && png_sig_cmp(header, 0, 8) == 0) {
        while (read_some(input, header, 8, got) && got == 8) {
            const std::uint32_t length = png_get_uint_32(header);
            const auto is = [&](const char* type) { return std::memcmp(header + 4, type, 4) == 0; };
            if (is("IEND")) break;
            bool consumed = false;  // the data and CRC read already
            if (is("IDAT")) {
                seen_pixels = true;
                if (exif_orientation) break;  // nothing after the pixels can change what was found
            } else if (is("eXIf") && !exif_orientation) {
                std::vector<std::uint8_t> exif(std::min<std::size_t>(length, kMaxExifBytes));
                exif_orientation = Orientation::Upright;
                if (!read_some(input, exif.data(), exif.size(), got)) break;
                exif_orientation = exif_block_orientation(std::span(exif.data(), got));
                if (got != exif.size() || !skip(input, std::uint64_t{length} - got + 4)) break;
                consumed = true;
                if (seen_pixels) break;
            } else if ((is("tEXt") || is("zTXt")) && !text_orientation && !exif_orientation &&
                       length <= kMaxTextChunkBytes) {
                if (!read_chunk(input, header + 4, length, typed, crc_ok)) break;
                consumed = true;
                const auto block = crc_ok
                                       ? png::raw_profile_exif(is("zTXt"), std::span(typed).subspan(4), kMaxExifBytes)
                                       : std::nullopt;
                if (block) text_orientation = exif_block_orientation(*block);
            } else if (!seen_pixels && is("iCCP") && !seen_iccp) {
                seen_iccp = true;  // one profile at most: a malformed first one is none
                if (length <= kMaxIccpChunkBytes) {
                    if (!read_chunk(input, header + 4, length, typed, crc_ok)) break;
                    consumed = true;
                    if (crc_ok) facts.icc_profile = png::iccp_profile(std::span(typed).subspan(4));
                }
            } else if (!seen_pixels && is("sRGB")) {
                seen_srgb = true;
            } else if (!seen_pixels &&
                       ((is("cHRM") && length == 32 && chrm.empty()) || (is("gAMA") && length == 4 && gama.empty()))) {
                if (!read_chunk(input, header + 4, length, typed, crc_ok)) break;
                consumed = true;
                if (crc_ok) (is("cHRM") ? chrm : gama).assign(typed.begin() + 4, typed.end());
            }
            if (!consumed && !skip(input, std::uint64_t{length} + 4)) break;  // the data and its CRC
        }
    }
    if (input.file != nullptr) {
        if (std::fseek(input.file, 0, SEEK_SET) != 0) throw Error(messages::kStreamRead);
    } else {
        input.position = 0;
    }
    facts.orientation = exif_orientation.value_or(text_orientation.value_or(Orientation::Upright));
    facts.from_iccp = seen_iccp;
    if (!seen_iccp && !seen_srgb) {
        const auto given = [](const std::vector<std::uint8_t>& data) {
            return data.empty() ? std::nullopt : std::optional<std::span<const std::uint8_t>>(data);
        };
        facts.icc_profile = png::chrm_gama_profile(given(chrm), given(gama));
    }
    return facts;
}

// Reads the chunks up to the first IDAT. False on a libpng fault (reason in session.reason).
bool read_info(Session& s, Header& h) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_info(s.png, s.info);
    h.width = png_get_image_width(s.png, s.info);
    h.height = png_get_image_height(s.png, s.info);
    return true;
}

// Asks libpng for 8-bit blue, green, red rows, with alpha when the picture has transparency.
bool set_transforms(Session& s, Header& h) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    const int colour_type = png_get_color_type(s.png, s.info);
    const int bit_depth = png_get_bit_depth(s.png, s.info);
    if (bit_depth == 16) png_set_scale_16(s.png);  // rounded, not truncated
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(s.png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    png_set_bgr(s.png);
    // libpng's own handling of interlacing keeps every row whole between passes; turned
    // upright, the rows exist only in a strip, so each pass's pixels are placed by us.
    const bool interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
    h.own_passes = interlaced && h.orientation != Orientation::Upright;
    h.passes = h.own_passes ? PNG_INTERLACE_ADAM7_PASSES : png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    h.bytes_per_pixel = png_get_channels(s.png, s.info);
    if (h.bytes_per_pixel != 3 && h.bytes_per_pixel != 4) png_error(s.png, "unexpected channel count");
    return true;
}

// Where each decoded row goes and what happens once it is complete (false: stop decoding).
struct RowTarget {
    void* context;
    std::uint8_t* (*row_for)(void* context, int y);
    bool (*row_done)(void* context, int y);
};

// Each interlace pass's rows as they come, `row` holding the pass's pixels only; passes with no
// pixel are skipped, as libpng skips them.
struct PassTarget {
    void* context;
    void (*pass_row)(void* context, int pass, int y, const std::uint8_t* row);
};

bool read_passes(Session& s, const Header& h, std::uint8_t* row, const PassTarget& target) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        if (PNG_PASS_COLS(h.width, pass) == 0) continue;
        const auto rows = static_cast<int>(PNG_PASS_ROWS(h.height, pass));
        for (int y = 0; y < rows; ++y) {
            png_read_row(s.png, row, nullptr);
            target.pass_row(target.context, pass, y, row);
        }
    }
    return true;
}

bool read_rows(Session& s, const Header& h, const RowTarget& target) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    for (int pass = 0; pass < h.passes; ++pass) {
        const bool last_pass = pass + 1 == h.passes;
        for (int y = 0; y < static_cast<int>(h.height); ++y) {
            png_read_row(s.png, target.row_for(target.context, y), nullptr);
            if (last_pass && !target.row_done(target.context, y)) return true;
        }
    }
    return true;
}

// Owns libpng's structures; its methods turn libpng's faults into Errors outside of setjmp.
class Reader {
public:
    explicit Reader(const Input& input) {
        s_.input = input;
        facts_ = walk_chunks(s_.input);
        s_.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s_, on_error, on_warning);
        if (s_.png == nullptr) throw Error(messages::kOutOfResources);
        s_.info = png_create_info_struct(s_.png);
        if (s_.info == nullptr) {
            png_destroy_read_struct(&s_.png, nullptr, nullptr);
            throw Error(messages::kOutOfResources);
        }
        png_set_read_fn(s_.png, &s_, on_read);
        // Ancillary chunks we do not use are never kept (a hostile file can repeat them).
        png_set_keep_unknown_chunks(s_.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    }
    ~Reader() { png_destroy_read_struct(&s_.png, &s_.info, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The header, checked against the pixel limit, with the transforms set.
    [[nodiscard]] Header header() {
        Header h;
        h.orientation = facts_.orientation;
        if (!read_info(s_, h)) fail();
        if (std::int64_t{h.width} * h.height > kMaxPixels) throw Error(messages::kOutOfResources);
        if (!set_transforms(s_, h)) fail();
        return h;
    }

    void rows(const Header& h, const RowTarget& target) {
        if (!read_rows(s_, h, target)) fail();
    }

    void passes(const Header& h, std::uint8_t* row, const PassTarget& target) {
        if (!read_passes(s_, h, row, target)) fail();
    }

private:
    [[noreturn]] void fail() const { throw Error(std::string("PNG error: ") + s_.reason); }

public:
    // The profile found by the chunk walk (moved out once).
    [[nodiscard]] std::vector<std::uint8_t> take_icc_profile() { return std::move(facts_.icc_profile); }

private:
    Session s_;
    ChunkFacts facts_;
};

// An interlaced picture turned upright: every pixel of every pass goes straight to its upright
// place (each pixel comes in exactly one pass), put over white as it comes.
Bitmap decode_interlaced_upright(Reader& reader, const Header& h) {
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    const auto [upright_width, upright_height] = upright_size(h.orientation, width, height);
    struct Context {
        Bitmap bitmap;
        const Header& h;
        std::uint8_t pixel[3] = {};
    } context{Bitmap(upright_width, upright_height, 24, Bitmap::Fill::White), h};
    std::vector<std::uint8_t> row(std::size_t{h.width} * static_cast<std::size_t>(h.bytes_per_pixel));
    reader.passes(h, row.data(),
                  {&context, [](void* c, int pass, int pass_y, const std::uint8_t* pixels) {
                       auto* rows = static_cast<Context*>(c);
                       const Header& header = rows->h;
                       const auto y = static_cast<int>(PNG_ROW_FROM_PASS_ROW(pass_y, pass));
                       const auto columns = static_cast<int>(PNG_PASS_COLS(header.width, pass));
                       for (int i = 0; i < columns; ++i) {
                           const auto x = static_cast<int>(PNG_COL_FROM_PASS_COL(i, pass));
                           const UprightPoint at =
                               upright_position(header.orientation, x, y, static_cast<int>(header.width),
                                                static_cast<int>(header.height));
                           std::uint8_t* out = rows->bitmap.row(at.y) + static_cast<std::size_t>(at.x) * 3;
                           const std::uint8_t* in = pixels + static_cast<std::size_t>(i) * header.bytes_per_pixel;
                           if (header.bytes_per_pixel == 4) {
                               composite_over_white(in, out, 1);
                           } else {
                               std::memcpy(out, in, 3);
                           }
                       }
                   }});
    return std::move(context.bitmap);
}

// The picture, upright, from a reader whose header `h` has been read.
Bitmap decode_pixels(Reader& reader, const Header& h) {
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    if (h.own_passes) return decode_interlaced_upright(reader, h);

    if (h.passes > 1) {
        // Interlaced, stored upright: libpng's passes fill each row in turn, in place. With
        // transparency the passes need the alpha kept until the last one, so the rows are 32
        // bits, composited in place as each row completes. Every pixel is written by the time
        // the decode succeeds, so the bitmap starts unfilled (a hostile header costs no writes).
        const bool alpha = h.bytes_per_pixel == 4;
        Bitmap bitmap(width, height, alpha ? 32 : 24, Bitmap::Fill::None);
        bool (*composite)(void*, int) = [](void* b, int y) {
            auto* target = static_cast<Bitmap*>(b);
            composite_over_white(target->row(y), target->row(y), target->width(), 4);
            return true;
        };
        bool (*nothing)(void*, int) = [](void*, int) { return true; };
        reader.rows(
            h, {&bitmap, [](void* b, int y) { return static_cast<Bitmap*>(b)->row(y); }, alpha ? composite : nothing});
        return bitmap;
    }
    // Rows go into the bitmap turned upright as they come: straight into place when stored
    // upright, one row with alpha at a time composited on its way.
    const auto [upright_width, upright_height] = upright_size(h.orientation, width, height);
    struct Context {
        Bitmap bitmap;
        UprightRows upright;
        std::vector<std::uint8_t> row;
    } context{Bitmap(upright_width, upright_height, 24, Bitmap::Fill::None),
              UprightRows(context.bitmap, h.orientation, width, height, 3),
              std::vector<std::uint8_t>(h.bytes_per_pixel == 4 ? std::size_t{h.width} * 4 : 0)};
    if (h.bytes_per_pixel == 3) {
        reader.rows(h, {&context, [](void* c, int y) { return static_cast<Context*>(c)->upright.row(y); },
                        [](void* c, int y) {
                            static_cast<Context*>(c)->upright.done(y + 1);
                            return true;
                        }});
    } else {
        reader.rows(h, {&context, [](void* c, int) { return static_cast<Context*>(c)->row.data(); },
                        [](void* c, int y) {
                            auto* rows = static_cast<Context*>(c);
                            const auto row_width = static_cast<int>(rows->row.size() / 4);
                            composite_over_white(rows->row.data(), rows->upright.row(y), row_width);
                            rows->upright.done(y + 1);
                            return true;
                        }});
    }
    return std::move(context.bitmap);
}

DecodedPicture decode(const Input& input) {
    Reader reader(input);
    const Header h = reader.header();
    Bitmap picture = decode_pixels(reader, h);
    return {std::move(picture), reader.take_icc_profile()};
}

DecodedPreview decode_reduced(const Input& input, Size box) {
    Reader reader(input);
    const Header h = reader.header();
    if (h.passes > 1) {
        // An interlaced row is only complete after the last pass: decode whole (upright) from
        // the same reader, then sample.
        const Bitmap picture = decode_pixels(reader, h);
        const Size size{picture.width(), picture.height()};
        RowSampler sampler(size, fit_inside(size, box));
        for (int y = 0; y < picture.height() && sampler.offer(y, picture.row(y), picture.bits_per_pixel() / 8); ++y) {
        }
        return {{size, std::move(sampler).result()}, reader.take_icc_profile()};
    }
    // Sampled in stored order to the stored shape of the upright fit, then turned.
    const Size stored{static_cast<int>(h.width), static_cast<int>(h.height)};
    const bool turned = swaps_axes(h.orientation);
    const Size upright = turned ? Size{stored.height, stored.width} : stored;
    const Size fitted = fit_inside(upright, box);
    struct Context {
        RowSampler sampler;
        std::vector<std::uint8_t> row;
        int bytes_per_pixel;
    } context{RowSampler(stored, turned ? Size{fitted.height, fitted.width} : fitted, h.orientation),
              std::vector<std::uint8_t>(std::size_t{h.width} * h.bytes_per_pixel), h.bytes_per_pixel};
    reader.rows(h, {&context, [](void* c, int) { return static_cast<Context*>(c)->row.data(); },
                    [](void* c, int y) {
                        auto* rows = static_cast<Context*>(c);
                        std::uint8_t* row = rows->row.data();
                        const int width = static_cast<int>(rows->row.size()) / rows->bytes_per_pixel;
                        if (rows->bytes_per_pixel == 4) composite_over_white(row, row, width, 4);
                        return rows->sampler.offer(y, row, rows->bytes_per_pixel);
                    }});
    return {{upright, turned_upright(std::move(context.sampler).result(), h.orientation)}, reader.take_icc_profile()};
}

}  // namespace

Bitmap decode_png(std::span<const std::uint8_t> data) {
    Input input;
    input.data = data.data();
    input.size = data.size();
    return decode(input).picture;
}

DecodedPicture read_png(std::FILE* file) {
    Input input;
    input.file = file;
    return decode(input);
}

DecodedPreview read_png_reduced(std::FILE* file, Size box) {
    Input input;
    input.file = file;
    return decode_reduced(input, box);
}

std::vector<std::uint8_t> png_embedded_profile(std::span<const std::uint8_t> data) {
    Input input;
    input.data = data.data();
    input.size = data.size();
    try {
        ChunkFacts facts = walk_chunks(input);
        if (!facts.from_iccp) return {};
        return std::move(facts.icc_profile);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace graphics
