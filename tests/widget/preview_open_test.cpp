// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// A tagged photo of each format we write the tags of is opened once, by File > Open and by the
// open dialog's preview pane: its pixels and its colour profile come from the same open.
#include <QByteArray>
#include <QString>

#include <functional>
#include <string>

#include "platform/forms/picture_preview.h"
#include "tests/support/colour_fixtures.h"
#include "tests/support/form_fixture.h"
#include "tests/support/open_watch.h"

namespace {

using colour_fixtures::Bytes;

// A V5 bitmap of 8 x 8 grey pixels with `profile` embedded after them.
Bytes tagged_bmp(const Bytes& profile) {
    return colour_fixtures::bmp_file(8, 8, Bytes(8 * 24, 0x80), 124, 0x4D424544, {}, {}, profile);  // 'MBED'
}

struct TaggedCase {
    const char* name;
    std::function<Bytes()> bytes;
    const char* file_name;
};

class OneOpen : public FormTest, public testing::WithParamInterface<TaggedCase> {};

TEST_P(OneOpen, FileOpenReadsTheFileOnce) {
    const Bytes bytes = GetParam().bytes();
    const QString path = write_file(GetParam().file_name,
                                    QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    const OpenWatch watch;
    open(path, 4);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(watch.opens(), 1);
}

TEST_P(OneOpen, ThePreviewPaneReadsTheFileOnce) {
    const Bytes bytes = GetParam().bytes();
    const QString path = write_file(GetParam().file_name,
                                    QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    forms::PicturePreview pane;
    const OpenWatch watch;
    pane.show_file(path);
    EXPECT_TRUE(pane.has_picture());
    EXPECT_EQ(watch.opens(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OneOpen,
    testing::Values(TaggedCase{"jpeg",
                               [] {
                                   return colour_fixtures::with_segments(
                                       colour_fixtures::jpeg_file(colour_fixtures::coordinate_picture()),
                                       colour_fixtures::icc_chunks(colour_fixtures::display_p3_profile(), 2));
                               },
                               "tagged.jpg"},
                    TaggedCase{"png",
                               [] {
                                   return colour_fixtures::png_file(
                                       colour_fixtures::coordinate_picture(),
                                       colour_fixtures::png_chunk_bytes(
                                           "iCCP", colour_fixtures::iccp_data(colour_fixtures::display_p3_profile())));
                               },
                               "tagged.png"},
                    TaggedCase{"bmp", [] { return tagged_bmp(colour_fixtures::display_p3_profile()); }, "tagged.bmp"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
