// A tagged photo of each format we write the tags of is opened once, by File > Open and by the
// open dialog's preview pane: its pixels and its colour profile come from the same open.
#include <QByteArray>
#include <QString>

#include <functional>
#include <string>

#include "platform/forms/picture_preview.h"
#include "platform/graphics/core/file_io_hooks.h"
#include "tests/support/colour_fixtures.h"
#include "tests/support/form_fixture.h"

namespace {

using colour_fixtures::Bytes;

int opens = 0;

// Counts open_for_reading's opens while it lives.
class OpenCount {
public:
    OpenCount() {
        opens = 0;
        graphics::detail::opened_for_reading = [](const std::string&) { ++opens; };
    }
    ~OpenCount() { graphics::detail::opened_for_reading = nullptr; }
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;
};

// A V5 bitmap of 8 x 8 grey pixels with `profile` embedded after them.
Bytes tagged_bmp(const Bytes& profile) {
    Bytes b{'B', 'M'};
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    const std::uint32_t pixels = 8 * 24;
    put32(14 + 124 + pixels + std::uint32_t(profile.size()));
    put32(0);
    put32(14 + 124);
    put32(124);
    put32(8);
    put32(8);
    put32(0x00180001);  // one plane, 24 bits
    put32(0);
    put32(pixels);
    for (int i = 0; i < 8; ++i) put32(0);  // resolution, colours, masks
    put32(0x4D424544);                     // 'MBED'
    for (int i = 0; i < 12; ++i) put32(0);
    put32(4);
    put32(124 + pixels);
    put32(std::uint32_t(profile.size()));
    put32(0);
    b.resize(b.size() + pixels, 0x80);
    b.insert(b.end(), profile.begin(), profile.end());
    return b;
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
    const OpenCount count;
    open(path, 4);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(opens, 1);
}

TEST_P(OneOpen, ThePreviewPaneReadsTheFileOnce) {
    const Bytes bytes = GetParam().bytes();
    const QString path = write_file(GetParam().file_name,
                                    QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    forms::PicturePreview pane;
    const OpenCount count;
    pane.show_file(path);
    EXPECT_TRUE(pane.has_picture());
    EXPECT_EQ(opens, 1);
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
