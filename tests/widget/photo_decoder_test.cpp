// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Photos decoded on the worker thread: the pixels and the failures Open would give, each result
// only for the photo it was asked for, photos no longer wanted thrown away, and a decoder that
// goes away while a decode runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "main_window/photo_decoder.h"
#include "main_window/picture_files.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/formats/bmp/bmp_writer.h"
#include "platform/graphics/formats/jpeg/jpeg_writer.h"

namespace {

class PhotoDecoderTest : public testing::Test {
protected:
    // A BMP whose pixels follow their place and a seed, so two files never agree.
    std::string write_bmp(const std::string& name, int width, int height, int seed) {
        graphics::Bitmap bitmap(width, height, 24);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* pixel = bitmap.row(y) + 3 * x;
                pixel[0] = static_cast<std::uint8_t>(x + seed);
                pixel[1] = static_cast<std::uint8_t>(y * 3 + seed);
                pixel[2] = static_cast<std::uint8_t>(seed * 40);
            }
        }
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        graphics::write_file_atomically(path, graphics::encode_bmp(bitmap));
        return path;
    }

    std::string write_bytes(const std::string& name, const std::string& bytes) {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        graphics::write_file_atomically(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return path;
    }

    // Lets the event loop run until the decode is finished (a hung decode fails the test).
    void wait_finished(const PhotoDecoder::Key& key) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.finished(key); }, 120000));
    }

    [[nodiscard]] static std::string failure_text(const PhotoDecoder::Decoded& decoded) {
        try {
            if (decoded.failure) std::rethrow_exception(decoded.failure);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    QTemporaryDir folder;
    PhotoDecoder decoder;
};

TEST_F(PhotoDecoderTest, GivesThePixelsOpenReads) {
    const std::string path = write_bmp("photo.bmp", 97, 61, 1);
    const PhotoDecoder::Key key{1, 0};
    decoder.request(key, path, 3);
    EXPECT_TRUE(decoder.requested(key));
    wait_finished(key);
    const PhotoDecoder::Decoded decoded = decoder.take(key);
    EXPECT_FALSE(decoded.failure);
    const graphics::Bitmap expected = picture_files::open_picture_file(path, 3).picture;
    ASSERT_EQ(decoded.picture.width(), 97);
    ASSERT_EQ(decoded.picture.height(), 61);
    for (int y = 0; y < 61; y += 10) {
        for (int x = 0; x < 97; x += 8) EXPECT_EQ(decoded.picture.pixel(x, y), expected.pixel(x, y));
    }
    EXPECT_FALSE(decoder.requested(key));  // handed out once
}

struct FailureCase {
    const char* name;
    const char* file;
    const char* content;  // nullptr: no such file
    int filter_index;
};

class DecodeFailure : public PhotoDecoderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(DecodeFailure, CarriesTheFailureOpenGives) {
    const FailureCase& c = GetParam();
    const std::string path = c.content ? write_bytes(c.file, c.content) : folder.filePath(c.file).toStdString();
    std::string expected;
    try {
        (void)picture_files::open_picture_file(path, c.filter_index);
    } catch (const std::exception& e) {
        expected = e.what();
    }
    ASSERT_FALSE(expected.empty());
    const PhotoDecoder::Key key{1, 3};
    decoder.request(key, path, c.filter_index);
    wait_finished(key);
    const PhotoDecoder::Decoded decoded = decoder.take(key);
    EXPECT_TRUE(decoded.picture.empty());
    EXPECT_EQ(failure_text(decoded), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeFailure,
                         testing::Values(FailureCase{"missing", "gone.jpg", nullptr, 1},
                                         FailureCase{"bitmap_under_the_jpeg_filter", "photo.jpg", "BM not really", 1},
                                         FailureCase{"truncated_bitmap", "photo.bmp", "BM\x10\0\0\0", 3},
                                         FailureCase{"unknown_extension", "photo.gif", "GIF89a", 3}),
                         [](const testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

TEST_F(PhotoDecoderTest, EachResultGoesToTheKeyItWasAskedFor) {
    // The same place in two sets, and two places in one set: four different photos.
    const std::string paths[] = {write_bmp("a.bmp", 40, 30, 1), write_bmp("b.bmp", 41, 30, 2),
                                 write_bmp("c.bmp", 42, 30, 3), write_bmp("d.bmp", 43, 30, 4)};
    const PhotoDecoder::Key keys[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (int i = 0; i < 4; ++i) decoder.request(keys[i], paths[i], 3);
    decoder.request(keys[2], paths[0], 3);  // asked again: the first request stands
    for (int i = 3; i >= 0; --i) {
        wait_finished(keys[i]);
        EXPECT_EQ(decoder.take(keys[i]).picture.width(), 40 + i);
    }
}

TEST_F(PhotoDecoderTest, PhotosNoLongerWantedAreForgotten) {
    const std::string a = write_bmp("a.bmp", 400, 300, 1);
    const std::string b = write_bmp("b.bmp", 41, 30, 2);
    const PhotoDecoder::Key first{1, 0};
    const PhotoDecoder::Key second{1, 1};
    decoder.request(first, a, 3);
    decoder.keep_only(&second);  // forgotten, decoding or not
    EXPECT_FALSE(decoder.requested(first));
    decoder.request(second, b, 3);
    wait_finished(second);  // decodes run one at a time: the first has ended too
    EXPECT_FALSE(decoder.finished(first));
    EXPECT_TRUE(decoder.take(first).picture.empty());
    EXPECT_EQ(decoder.take(second).picture.width(), 41);

    decoder.request(first, a, 3);
    wait_finished(first);
    decoder.keep_only(nullptr);
    EXPECT_FALSE(decoder.requested(first));
}

TEST_F(PhotoDecoderTest, SignalsEachFinishedDecode) {
    int finished = 0;
    QObject::connect(&decoder, &PhotoDecoder::decode_finished, [&finished] { ++finished; });
    decoder.request({1, 0}, write_bmp("a.bmp", 40, 30, 1), 3);
    decoder.request({1, 1}, write_bmp("b.bmp", 40, 30, 2), 3);
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished >= 2; }, 120000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(decoder.finished({1, 0}));
    EXPECT_TRUE(decoder.finished({1, 1}));
}

TEST(PhotoDecoderLifetime, GoingAwayWhileADecodeRunsEndsCleanly) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("big.jpg").toStdString();
    graphics::Bitmap big(3000, 2000, 24);
    graphics::write_file_atomically(path, graphics::encode_jpeg(big, 90));
    for (int round = 0; round < 3; ++round) {
        auto decoder = std::make_unique<PhotoDecoder>();
        decoder->request({1, 0}, path, 1);
        decoder->request({1, 1}, path, 1);
        decoder.reset();                    // waits for the decode under way; the queued one never starts
        QCoreApplication::processEvents();  // a result posted meanwhile is dropped with its decoder
    }
}

}  // namespace

// The subject is found on the worker, with the face detector loaded there on first use; a photo
// asked for again with its subject, after a request without, is decoded again with it.
TEST_F(PhotoDecoderTest, FindsTheSubjectOnTheWorkerWhenAsked) {
    const std::string path = std::string(ZARVO_SUBJECT_FIXTURES) + "/group_four.jpg";
    const PhotoDecoder::Key plain{1, 0};
    decoder.request(plain, path, 1);
    decoder.request(plain, path, 1, true);
    const PhotoDecoder::Key other{1, 1};
    decoder.request(other, std::string(ZARVO_SUBJECT_FIXTURES) + "/face_left.jpg", 1, true);
    wait_finished(plain);
    wait_finished(other);
    const PhotoDecoder::Decoded group = decoder.take(plain);
    ASSERT_TRUE(group.subject);
    EXPECT_EQ(group.subject->faces.size(), 4U);
    EXPECT_FALSE(group.subject->interest.weights.empty());
    const PhotoDecoder::Decoded single = decoder.take(other);
    ASSERT_TRUE(single.subject);
    EXPECT_EQ(single.subject->faces.size(), 1U);

    const PhotoDecoder::Key without{2, 0};
    decoder.request(without, path, 1);
    wait_finished(without);
    EXPECT_FALSE(decoder.take(without).subject);
}
