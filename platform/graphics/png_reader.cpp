#include "platform/graphics/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics/errors.h"
#include "platform/graphics/file_io.h"
#include "platform/graphics/row_sampler.h"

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

void on_read(png_structp png, png_bytep out, png_size_t length) {
    Input& input = static_cast<Session*>(png_get_io_ptr(png))->input;
    std::size_t got = 0;
    if (input.file != nullptr) {
        got = std::fread(out, 1, length, input.file);
    } else {
        got = std::min(length, input.size - input.position);
        if (got > 0) std::memcpy(out, input.data + input.position, got);
        input.position += got;
    }
    if (got != length) png_error(png, "unexpected end of file");
}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;           // 7 when interlaced
    int bytes_per_pixel = 3;  // after the transforms: blue, green, red (, alpha)
};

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
    h.passes = png_set_interlace_handling(s.png);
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
        if (!read_info(s_, h)) fail();
        if (std::int64_t{h.width} * h.height > kMaxPixels) throw Error(messages::kOutOfResources);
        if (!set_transforms(s_, h)) fail();
        return h;
    }

    void rows(const Header& h, const RowTarget& target) {
        if (!read_rows(s_, h, target)) fail();
    }

private:
    [[noreturn]] void fail() const { throw Error(std::string("PNG error: ") + s_.reason); }

    Session s_;
};

Bitmap decode(const Input& input) {
    Reader reader(input);
    const Header h = reader.header();
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);

    if (h.bytes_per_pixel == 3) {
        // Rows straight into the bitmap; interlaced passes fill each row in turn. Every pixel is
        // written by the time the decode succeeds, so the bitmap starts unfilled (a hostile
        // header costs no writes).
        Bitmap bitmap(width, height, 24, Bitmap::Fill::None);
        reader.rows(h, {&bitmap, [](void* b, int y) { return static_cast<Bitmap*>(b)->row(y); },
                        [](void*, int) { return true; }});
        return bitmap;
    }
    if (h.passes > 1) {
        // Interlaced with transparency: the passes need the alpha kept until the last one, so
        // the rows are 32 bits, composited in place as each row completes.
        Bitmap bitmap(width, height, 32, Bitmap::Fill::None);
        reader.rows(h, {&bitmap, [](void* b, int y) { return static_cast<Bitmap*>(b)->row(y); },
                        [](void* b, int y) {
                            auto* target = static_cast<Bitmap*>(b);
                            composite_over_white(target->row(y), target->row(y), target->width(), 4);
                            return true;
                        }});
        return bitmap;
    }
    // One row with alpha at a time, composited into the 24-bit bitmap.
    struct Context {
        Bitmap bitmap;
        std::vector<std::uint8_t> row;
    } context{Bitmap(width, height, 24, Bitmap::Fill::None), std::vector<std::uint8_t>(std::size_t{h.width} * 4)};
    reader.rows(h, {&context, [](void* c, int) { return static_cast<Context*>(c)->row.data(); },
                    [](void* c, int y) {
                        auto* rows = static_cast<Context*>(c);
                        composite_over_white(rows->row.data(), rows->bitmap.row(y), rows->bitmap.width());
                        return true;
                    }});
    return std::move(context.bitmap);
}

}  // namespace

Bitmap decode_png(std::span<const std::uint8_t> data) {
    Input input;
    input.data = data.data();
    input.size = data.size();
    return decode(input);
}

Bitmap read_png_file(const std::string& path) {
    const UniqueFile file = open_for_reading(path);
    Input input;
    input.file = file.get();
    return decode(input);
}

Thumbnail read_png_thumbnail(const std::string& path, Size box) {
    const UniqueFile file = open_for_reading(path);
    Input input;
    input.file = file.get();
    Header h;
    {
        Reader reader(input);
        h = reader.header();
        const Size size{static_cast<int>(h.width), static_cast<int>(h.height)};
        if (h.passes == 1) {
            struct Context {
                RowSampler sampler;
                std::vector<std::uint8_t> row;
                int bytes_per_pixel;
            } context{RowSampler(size, fit_inside(size, box)),
                      std::vector<std::uint8_t>(std::size_t{h.width} * h.bytes_per_pixel), h.bytes_per_pixel};
            reader.rows(h, {&context, [](void* c, int) { return static_cast<Context*>(c)->row.data(); },
                            [](void* c, int y) {
                                auto* rows = static_cast<Context*>(c);
                                std::uint8_t* row = rows->row.data();
                                const int width = static_cast<int>(rows->row.size()) / rows->bytes_per_pixel;
                                if (rows->bytes_per_pixel == 4) composite_over_white(row, row, width, 4);
                                return rows->sampler.offer(y, row, rows->bytes_per_pixel);
                            }});
            return {size, std::move(context.sampler).result()};
        }
    }
    // An interlaced row is only complete after the last pass: decode whole, then sample.
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) throw Error(messages::kStreamRead);
    const Bitmap picture = decode(input);
    const Size size{picture.width(), picture.height()};
    RowSampler sampler(size, fit_inside(size, box));
    for (int y = 0; y < picture.height() && sampler.offer(y, picture.row(y), picture.bits_per_pixel() / 8); ++y) {
    }
    return {size, std::move(sampler).result()};
}

}  // namespace graphics
