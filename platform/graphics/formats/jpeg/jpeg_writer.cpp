// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/jpeg/jpeg_writer.h"

#include <new>

#include <jerror.h>

#include "platform/graphics/core/errors.h"
#include "platform/graphics/formats/jpeg/jpeg_common.h"

namespace graphics {

namespace {

// Collects the encoded bytes in a vector owned by the caller. (jpeg_mem_dest would do, but once
// its buffer has grown an error leaves its pointer dangling and the grown block leaked.)
struct VectorDestination : jpeg_destination_mgr {
    std::vector<std::uint8_t>* bytes = nullptr;
    jpeg::ErrorManager* errors = nullptr;

    static constexpr std::size_t kFirstSize = 64 * 1024;

    VectorDestination(std::vector<std::uint8_t>& out, jpeg::ErrorManager& errs)
        : jpeg_destination_mgr(), bytes(&out), errors(&errs) {
        init_destination = init;
        empty_output_buffer = grow;
        term_destination = finish;
    }

    // libjpeg calls these from C: a failed allocation becomes its own out-of-memory error,
    // never an exception.
    static void resize(j_compress_ptr info, std::size_t size) {
        auto* self = static_cast<VectorDestination*>(info->dest);
        bool ok = true;
        try {
            self->bytes->resize(size);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        if (!ok) {
            info->err->msg_code = JERR_OUT_OF_MEMORY;
            info->err->msg_parm.i[0] = 10;
            info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        }
    }
    static void init(j_compress_ptr info) {
        auto* self = static_cast<VectorDestination*>(info->dest);
        resize(info, kFirstSize);
        self->next_output_byte = self->bytes->data();
        self->free_in_buffer = self->bytes->size();
    }
    static boolean grow(j_compress_ptr info) {
        auto* self = static_cast<VectorDestination*>(info->dest);
        const std::size_t used = self->bytes->size();  // the whole buffer is full when called
        resize(info, used * 2);
        self->next_output_byte = self->bytes->data() + used;
        self->free_in_buffer = self->bytes->size() - used;
        return TRUE;
    }
    static void finish(j_compress_ptr info) {
        auto* self = static_cast<VectorDestination*>(info->dest);
        self->bytes->resize(self->bytes->size() - self->free_in_buffer);  // shrinking never throws
    }
};

struct Compressor {
    jpeg::ErrorManager errors;
    jpeg_compress_struct info{};

    Compressor() { info.err = &errors; }
    ~Compressor() { jpeg_destroy_compress(&info); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    void check(bool finished) const {
        if (!finished) throw Error(jpeg::failure_message(errors));
    }
};

}  // namespace

std::vector<std::uint8_t> encode_jpeg(const Bitmap& bitmap, int quality) {
    std::vector<std::uint8_t> bytes;
    Compressor c;
    VectorDestination destination(bytes, c.errors);
    jpeg_compress_struct& info = c.info;

    // 24 and 32-bit display-format rows go to the encoder as they are; any other format is
    // converted one row at a time.
    J_COLOR_SPACE input = JCS_EXT_BGR;
    bool direct = true;
    if (bitmap.bits_per_pixel() == 32 && bitmap.masks() == kMasks888) {
        input = JCS_EXT_BGRX;
    } else if (bitmap.bits_per_pixel() != 24) {
        direct = false;
    }
    std::vector<std::uint8_t> line;
    if (!direct) line.resize(std::size_t(bitmap.width()) * 3);

    c.check(jpeg::run_protected(c.errors, [&] {
        jpeg_create_compress(&info);
        info.dest = &destination;
        info.image_width = static_cast<JDIMENSION>(bitmap.width());
        info.image_height = static_cast<JDIMENSION>(bitmap.height());
        info.input_components = input == JCS_EXT_BGRX ? 4 : 3;
        info.in_color_space = input;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        // jpeg_set_defaults already chooses all of these; they are the file format we promise.
        info.optimize_coding = FALSE;
        info.restart_interval = 0;
        info.restart_in_rows = 0;
        info.write_JFIF_header = TRUE;
        info.JFIF_major_version = 1;
        info.JFIF_minor_version = 1;
        info.density_unit = 0;
        info.X_density = 1;
        info.Y_density = 1;
        info.dct_method = JDCT_ISLOW;

        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            const int y = static_cast<int>(info.next_scanline);
            JSAMPROW row = const_cast<JSAMPROW>(bitmap.row(y));
            if (!direct) {
                for (int x = 0; x < bitmap.width(); ++x) {
                    const Rgb colour = bitmap.pixel(x, y);
                    line[3 * std::size_t(x)] = colour.b;
                    line[3 * std::size_t(x) + 1] = colour.g;
                    line[3 * std::size_t(x) + 2] = colour.r;
                }
                row = line.data();
            }
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    }));
    return bytes;
}

}  // namespace graphics
