// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artgen/image_files.h"

#include <QFile>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace artgen {
namespace {

// Writes the low 16 bits, least significant byte first.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// Writes four bytes, least significant first: 0x12345678 becomes 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// File header and BITMAPINFOHEADER; `colours` palette entries follow when non-zero.
std::vector<std::uint8_t> bmp_headers(int width, int height, int bpp, int colours, int row_bytes) {
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry. That is offset 54 with no palette and 118 with 16 entries.
    const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(colours);
    const std::uint32_t pixels = std::uint32_t(row_bytes) * std::uint32_t(height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The file size is the offset plus the pixel data, followed by the reserved field.
    put32(out, offset + pixels);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));  // positive: rows bottom-up
    put16(out, 1);
    put16(out, std::uint32_t(bpp));
    put32(out, 0);  // BI_RGB
    put32(out, pixels);
    put32(out, 3780);  // 96 dpi
    put32(out, 3780);
    // This is the number of palette entries used. The zero after it marks every entry as
    // important.
    put32(out, std::uint32_t(colours));
    put32(out, 0);
    return out;
}

// Any existing file is truncated. A failed open, or a write shorter than the buffer, throws
// std::runtime_error naming the path.
void save(const std::vector<std::uint8_t>& bytes, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Picks the entry with the least squared RGB distance, ignoring alpha. Ties go to the lower index
// because of the strict comparison, and an exact match gives distance 0.
int nearest(const Palette16& palette, QRgb pixel) {
    int best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(pixel) - palette[i].red();
        const int dg = qGreen(pixel) - palette[i].green();
        const int db = qBlue(pixel) - palette[i].blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace

void write_bmp24(const QImage& image, const QString& path) {
    // The image is converted to RGB32 so that every scanline can be read as 32-bit QRgb values.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Each row is rounded up to a multiple of 4 bytes. A width of 63 needs 189 bytes and is padded
    // to 192.
    const int row_bytes = (rgb.width() * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out = bmp_headers(rgb.width(), rgb.height(), 24, 0, row_bytes);
    // Rows are written from the bottom, matching the positive height in the header.
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Each pixel is stored as blue, green, red.
            out.push_back(std::uint8_t(qBlue(line[x])));
            out.push_back(std::uint8_t(qGreen(line[x])));
            out.push_back(std::uint8_t(qRed(line[x])));
        }
        out.resize(out.size() + std::size_t(row_bytes - rgb.width() * 3), 0);
    }
    save(out, path);
}

void write_bmp4(const QImage& image, const Palette16& palette, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The 4-bit row is rounded up to whole 32-bit words. A width of 32 takes 16 bytes; a width of
    // 5 takes 20 bits, padded to 4 bytes.
    const int row_bytes = (rgb.width() * 4 + 31) / 32 * 4;
    std::vector<std::uint8_t> out = bmp_headers(rgb.width(), rgb.height(), 4, 16, row_bytes);
    // Each palette entry is four bytes: blue, green, red and a zero.
    for (const QColor& c : palette) {
        out.push_back(std::uint8_t(c.blue()));
        out.push_back(std::uint8_t(c.green()));
        out.push_back(std::uint8_t(c.red()));
        out.push_back(0);
    }
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::vector<std::uint8_t> row(std::size_t(row_bytes), 0);
        for (int x = 0; x < rgb.width(); ++x) {
            const int index = nearest(palette, line[x]);
            // Two pixels share a byte, the even one in the high nibble. Indexes from nearest() are
            // 0..15, so each fits its nibble.
            row[std::size_t(x / 2)] |= std::uint8_t(x % 2 == 0 ? index << 4 : index);  // high nibble first
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    save(out, path);
}

void write_jpeg(const QImage& image, const QString& path, int quality) {
    // The image is converted to 24-bit RGB before saving. A failed save throws with the path.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "JPG", quality)) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

QImage rotated_clockwise(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    // The width and height swap, and source (x, y) lands at (height - 1 - y, x). In a 331 x 496
    // picture the top-left pixel moves to (495, 0), so the top row becomes the right-hand column.
    QImage dst(src.height(), src.width(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            dst.setPixel(src.height() - 1 - y, x, src.pixel(x, y));
        }
    }
    return dst;
}

}  // namespace artgen
