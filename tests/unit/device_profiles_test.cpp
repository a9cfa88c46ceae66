#include <gtest/gtest.h>

#include "device_profiles/device_profiles.h"

using namespace device_profiles;

TEST(DeviceProfiles, RowsMatchTheTargets) {
    struct Row {
        std::uint8_t mode;
        int out_w, out_h, step_w, step_h;
        bool rotatable;
    };
    const Row rows[] = {{0, 480, 480, 48, 48, true}, {1, 320, 320, 32, 32, false}, {2, 320, 240, 32, 24, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.mode));
        const DeviceProfile& p = profile_for(row.mode);
        EXPECT_EQ(p.DeviceMode, row.mode);
        EXPECT_EQ(p.OutputWidth, row.out_w);
        EXPECT_EQ(p.OutputHeight, row.out_h);
        EXPECT_EQ(p.ZoomStepWidth, row.step_w);
        EXPECT_EQ(p.ZoomStepHeight, row.step_h);
        EXPECT_EQ(p.Rotatable, row.rotatable);
        // ten zoom steps make the output, and a fresh crop equals it
        EXPECT_EQ(p.InitialCropWidth(), p.OutputWidth);
        EXPECT_EQ(p.InitialCropHeight(), p.OutputHeight);
    }
}

TEST(DeviceProfiles, ArrangementLookup) {
    EXPECT_EQ(layout_for(0, true), kT5Portrait);
    EXPECT_EQ(layout_for(0, false), kT5Landscape);
    EXPECT_EQ(layout_for(1, true), kPdaMode);
    EXPECT_EQ(layout_for(1, false), kPdaMode);  // not rotatable: always its portrait arrangement
    EXPECT_EQ(layout_for(2, false), kPhoneMode);
    EXPECT_EQ(kT5Landscape.PreviewLeft, 116);
    EXPECT_EQ(kPhoneMode.PreviewTop, 162);
}

struct ZoomMaxCase {
    const char* name;
    int width, height;
    int t5, pda, phone;
};

class ZoomOutMax : public testing::TestWithParam<ZoomMaxCase> {};

TEST_P(ZoomOutMax, LargestPositionThatFits) {
    const ZoomMaxCase& c = GetParam();
    EXPECT_EQ(zoom_out_max(profile_for(0), c.width, c.height), c.t5);
    EXPECT_EQ(zoom_out_max(profile_for(1), c.width, c.height), c.pda);
    EXPECT_EQ(zoom_out_max(profile_for(2), c.width, c.height), c.phone);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ZoomOutMax,
    testing::Values(ZoomMaxCase{"p640x480", 640, 480, 10, 15, 20}, ZoomMaxCase{"p800x600", 800, 600, 12, 18, 25},
                    ZoomMaxCase{"p2592x1944", 2592, 1944, 40, 60, 81}, ZoomMaxCase{"p300x300", 300, 300, 6, 9, 9},
                    ZoomMaxCase{"p40x30", 40, 30, 0, 0, 1}, ZoomMaxCase{"p1000x700", 1000, 700, 14, 21, 29},
                    ZoomMaxCase{"p400x300", 400, 300, 6, 9, 12}, ZoomMaxCase{"p50x40", 50, 40, 0, 1, 1},
                    ZoomMaxCase{"none", 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });
