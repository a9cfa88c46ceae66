// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed files of fuzz_colour_profile into the folder given (`make seeds` runs it on
// fuzz/seeds/colour_profile).
// Small pictures tagged with a Display P3 or Adobe RGB profile in every container (JPEG in one
// chunk and in three, PNG, extended WebP, TIFF, HEIF with a profile and with nclx primaries), and the
// two bare profiles.

#include <webp/encode.h>

#include <cstdio>
#include <string>

#include "tests/support/colour_fixtures.h"

using namespace colour_fixtures;

namespace {

void write(const std::string& folder, const char* name, const Bytes& bytes) {
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fclose(file);
}

Bytes webp(const RgbPicture& picture, const Bytes& profile) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        WebPEncodeLosslessRGB(picture.rgb.data(), picture.width, picture.height, picture.width * 3, &encoded);
    const Bytes simple(encoded, encoded + size);
    WebPFree(encoded);
    return extended_webp(simple, picture.width, picture.height, riff_chunk("ICCP", profile));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const RgbPicture picture = coordinate_picture(8, 4);
    const Bytes p3 = display_p3_profile(), adobe = adobe_rgb_profile();
    write(folder, "p3.icc", p3);
    write(folder, "adobe_rgb.icc", adobe);
    write(folder, "p3_one_chunk.jpg", with_segments(jpeg_file(picture), icc_chunks(p3, 1)));
    write(folder, "adobe_three_chunks.jpg", with_segments(jpeg_file(picture), icc_chunks(adobe, 3)));
    write(folder, "p3.png", png_file(picture, png_chunk_bytes("iCCP", iccp_data(p3))));
    write(folder, "adobe.webp", webp(picture, adobe));
    write(folder, "adobe.tif", tiff_file(picture, adobe));
    write(folder, "p3.heic", heif_file(picture, p3));
    write(folder, "nclx_p3.heic", heif_file(picture, {}, heif_color_primaries_SMPTE_EG_432_1));
    return 0;
}
