// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the small seed files of fuzz_jpeg into the folder given (`make seeds` runs it on
// fuzz/seeds/jpeg).
// One file per decoder path worth reaching: baseline and progressive colour, 4:4:4 with restart
// markers, grayscale, Adobe CMYK and YCCK, plain CMYK, arithmetic coding, and Exif orientations
// that turn colour, gray and CMYK pictures while decoding.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/support/libjpeg_encoder.h"

namespace {

// Encodes a fixed list of small JPEGs through test_jpeg::encode and writes one file per Seed row
// into the folder given. write_seed passes three callbacks: one sets up the compressor (colour
// space, quality, sampling, restarts, coding, progression), one fills each scanline with a
// pattern, and one adds an Exif marker when the row asks for an orientation. Any failure to write
// prints the path and exits with status 1.
struct Seed {
    const char* name;
    int width, height;
    J_COLOR_SPACE input;
    J_COLOR_SPACE stored;  // JCS_UNKNOWN: the default for the input
    // The flags after `stored` have defaults, so a row in main lists values positionally only up
    // to the last one it sets.
    bool progressive = false;
    bool full_chroma = false;
    bool restarts = false;
    bool plain_cmyk = false;
    bool arithmetic = false;
    int orientation = 0;  // an Exif Orientation tag when not 0
};

// One component for gray, four for CMYK, three for anything else.
int components_of(J_COLOR_SPACE space) { return space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3; }

void write_seed(const std::string& folder, const Seed& seed) {
    const int components = components_of(seed.input);
    const std::vector<std::uint8_t> bytes = test_jpeg::encode(
        {seed.width, seed.height, components, seed.input},
        [&](jpeg_compress_struct& info) {
            // The colour space is set before the sampling factors because jpeg_set_colorspace
            // resets each component's settings, and progression comes last since its scan script
            // depends on the components.
            if (seed.stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, seed.stored);
            // Without the Adobe marker a CMYK file has no APP14 segment.
            if (seed.plain_cmyk) info.write_Adobe_marker = FALSE;
            jpeg_set_quality(&info, 75, TRUE);
            // Every component at 1 x 1 sampling gives 4:4:4 instead of the default subsampled
            // chroma.
            if (seed.full_chroma) {
                for (int c = 0; c < info.num_components; ++c)
                    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
            }
            // libjpeg counts restart_interval in MCUs, so a marker follows every MCU.
            if (seed.restarts) info.restart_interval = 1;
            if (seed.arithmetic) info.arith_code = TRUE;
            if (seed.progressive) jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row) {
            for (int x = 0; x < seed.width; ++x) {
                for (int c = 0; c < components; ++c) {
                    row[std::size_t(x) * std::size_t(components) + std::size_t(c)] =
                        JSAMPLE((x * 8 * (c + 1) + y * 5 + ((x / 4 + y / 4) % 2) * 90) & 0xFF);
                }
            }
        },
        [&](jpeg_compress_struct& info) {
            if (seed.orientation == 0) return;
            // "Exif" and two zero bytes, then a little-endian TIFF header whose first IFD, at
            // offset 8, holds one SHORT entry, tag 0x0112, count 1, with the orientation as its
            // value, followed by a zero next-IFD offset.
            const JOCTET exif[] = {'E', 'x',  'i',  'f', 0,
                                   0,   'I',  'I',  42,  0,
                                   8,   0,    0,    0,   1,
                                   0,   0x12, 0x01, 3,   0,
                                   1,   0,    0,    0,   JOCTET(seed.orientation),
                                   0,   0,    0,    0,   0,
                                   0,   0};
            // JPEG_APP0 + 1 is APP1, the segment Exif readers look in.
            jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
        });
    const std::string path = folder + "/" + seed.name + ".jpg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // fclose is checked too, so a failed final flush also counts as a write failure.
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // For example "baseline_444_restarts" leaves progressive false and sets full_chroma and
    // restarts.
    const Seed seeds[] = {
        {"baseline_420", 33, 25, JCS_RGB, JCS_UNKNOWN},
        {"progressive_420", 33, 25, JCS_RGB, JCS_UNKNOWN, true},
        {"baseline_444_restarts", 24, 16, JCS_RGB, JCS_UNKNOWN, false, true, true},
        {"stored_rgb", 16, 16, JCS_RGB, JCS_RGB},
        {"gray", 24, 17, JCS_GRAYSCALE, JCS_UNKNOWN},
        {"gray_progressive", 24, 17, JCS_GRAYSCALE, JCS_UNKNOWN, true},
        {"adobe_cmyk", 16, 16, JCS_CMYK, JCS_UNKNOWN},
        {"adobe_ycck_progressive", 16, 16, JCS_CMYK, JCS_YCCK, true},
        {"plain_cmyk", 16, 16, JCS_CMYK, JCS_UNKNOWN, false, false, false, true},
        {"arithmetic", 24, 16, JCS_RGB, JCS_UNKNOWN, false, false, false, false, true},
        {"exif6_420", 33, 25, JCS_RGB, JCS_UNKNOWN, false, false, false, false, false, 6},
        {"exif3_gray", 24, 17, JCS_GRAYSCALE, JCS_UNKNOWN, false, false, false, false, false, 3},
        {"exif7_cmyk", 16, 16, JCS_CMYK, JCS_UNKNOWN, false, false, false, false, false, 7},
    };
    for (const Seed& seed : seeds) write_seed(argv[1], seed);
    return 0;
}
