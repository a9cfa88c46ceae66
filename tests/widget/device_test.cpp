// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_profiles/device_profiles.h"
#include "tests/support/form_fixture.h"

using device_profiles::DeviceLayout;

namespace {
// Names the four device commands so a test row can list them as data.
enum class Command { T5TX, PDA, Phone, Rotate };

// Maps each command to its TForm1 handler; Rotate is BitBtn1Click.
void run(TForm1& form, Command command) {
    switch (command) {
        case Command::T5TX: form.T5TX1Click(); break;
        case Command::PDA: form.N320x3201Click(); break;
        case Command::Phone: form.N3202401Click(); break;
        case Command::Rotate: form.BitBtn1Click(); break;
    }
}
}  // namespace

struct TransitionCase {
    const char* name;
    // Run in order before the checks, so a row can test one command after another, such as
    // rotating and then choosing the phone.
    std::vector<Command> commands;
    int device_mode;
    bool portrait;
    DeviceLayout layout;
    bool rotate_enabled;
    QSize output;
};

class DeviceCommands : public FormTest, public testing::WithParamInterface<TransitionCase> {};

TEST_P(DeviceCommands, ArrangeTheWindowAndRestartTheCrop) {
    const TransitionCase& c = GetParam();
    open(write_bmp("photo.bmp", 1600, 1200), 3);
    // The frame is moved off the corner so each transition is seen to bring it back to Image3's
    // position.
    form->ui.Shape1->move(50, 40);
    for (Command command : c.commands) run(*form, command);
    ASSERT_TRUE(reports.empty()) << reports.front();

    EXPECT_EQ(WorkspaceState.DeviceMode, c.device_mode);
    EXPECT_EQ(WorkspaceState.Portrait, c.portrait);
    EXPECT_EQ(form->outer_size(), QSize(c.layout.WindowWidth, c.layout.WindowHeight));
    EXPECT_EQ(form->ui.Panel2->pos(), QPoint(c.layout.Panel2Left, 0));
    EXPECT_EQ(form->ui.Panel1->size(), QSize(c.layout.DeviceViewWidth, c.layout.DeviceViewHeight));
    EXPECT_EQ(form->ui.Image2->geometry(),
              QRect(c.layout.PreviewLeft, c.layout.PreviewTop, c.layout.PreviewWidth, c.layout.PreviewHeight));
    EXPECT_EQ(form->ui.Image1->size(), QSize(c.layout.DevicePictureWidth, c.layout.DevicePictureHeight));
    EXPECT_EQ(form->ui.Image1->picture().width(), c.layout.DevicePictureWidth);
    EXPECT_EQ(form->ui.Image4->isVisibleTo(form.get()), c.layout.PortraitBezelVisible);
    EXPECT_EQ(form->ui.Image5->isVisibleTo(form.get()), c.layout.LandscapeBezelVisible);
    EXPECT_EQ(form->ui.BitBtn1->isEnabled(), c.rotate_enabled);
    // the crop starts again: ten steps at the view's corner, rendered at the device's size
    const auto& profile = device_profiles::profile_for(WorkspaceState.DeviceMode);
    EXPECT_EQ(WorkspaceState.CropWidth, profile.InitialCropWidth());
    EXPECT_EQ(WorkspaceState.CropHeight, profile.InitialCropHeight());
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 10);
    EXPECT_EQ(form->ui.Shape1->pos(), form->ui.Image3->pos());
    EXPECT_TRUE(WorkspaceState.FrameShown);
    EXPECT_EQ(form->ui.Image2->picture().width(), c.output.width());
    EXPECT_EQ(form->ui.Image2->picture().height(), c.output.height());
    // Only the device side is rearranged; the 240 x 180 picture view keeps its place and size.
    EXPECT_EQ(form->ui.Image3->geometry(), QRect(0, 0, 240, 180));  // the picture view stays
}

// In the phone row Rotate is expected to change nothing: the mode, the portrait flag and the
// layout stay the phone's and the rotate button stays disabled; running PDA twice leaves the PDA
// state as one run does.
INSTANTIATE_TEST_SUITE_P(
    Transitions, DeviceCommands,
    testing::Values(
        TransitionCase{"t5tx", {Command::T5TX}, 0, true, device_profiles::kT5Portrait, true, {480, 480}},
        TransitionCase{
            "rotate_to_landscape", {Command::Rotate}, 0, false, device_profiles::kT5Landscape, true, {480, 480}},
        TransitionCase{"rotate_twice_back_to_portrait",
                       {Command::Rotate, Command::Rotate},
                       0,
                       true,
                       device_profiles::kT5Portrait,
                       true,
                       {480, 480}},
        TransitionCase{"t5tx_from_landscape",
                       {Command::Rotate, Command::T5TX},
                       0,
                       true,
                       device_profiles::kT5Portrait,
                       true,
                       {480, 480}},
        TransitionCase{"pda", {Command::PDA}, 1, true, device_profiles::kPdaMode, false, {320, 320}},
        TransitionCase{"phone_from_landscape",
                       {Command::Rotate, Command::Phone},
                       2,
                       true,
                       device_profiles::kPhoneMode,
                       false,
                       {320, 240}},
        TransitionCase{"rotate_ignored_in_phone_mode",
                       {Command::Phone, Command::Rotate},
                       2,
                       true,
                       device_profiles::kPhoneMode,
                       false,
                       {320, 240}},
        TransitionCase{
            "same_command_twice", {Command::PDA, Command::PDA}, 1, true, device_profiles::kPdaMode, false, {320, 320}}),
    [](const auto& row) { return std::string(row.param.name); });

struct ZoomEdgeCase {
    const char* name;
    int width, height;
    // Run before the picture opens, so the zoom range is first set for that device.
    Command before;  // the device the picture is opened under
    int position;    // the user's zoom position before the switch
    Command command;
    int max, final_position, crop_width, crop_height;
};

class DeviceZoom : public FormTest, public testing::WithParamInterface<ZoomEdgeCase> {};

// The switch restarts the bar at ten, or at the new maximum when ten would not fit, whatever
// position the user had.
TEST_P(DeviceZoom, BarAndCropAgreeAfterTheSwitch) {
    const ZoomEdgeCase& c = GetParam();
    run(*form, c.before);
    open(write_bmp("photo.bmp", c.width, c.height), 3);
    form->ui.ScrollBar1->SetPosition(c.position);
    run(*form, c.command);
    EXPECT_EQ(form->ui.ScrollBar1->Max(), c.max);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), c.final_position);
    EXPECT_EQ(WorkspaceState.CropWidth, c.crop_width);
    EXPECT_EQ(WorkspaceState.CropHeight, c.crop_height);
}

// PDA steps are 32 pixels, so 700 rows allow 21 (672), and the restart goes to 10 with a 320 crop.
// T5 steps are 48, so 300 rows allow only 6 (288); ten does not fit and the bar is held at 6. Back
// to PDA on the same picture allows 9 (288). Phone steps are 32 x 24, and 2592 / 32 = 1944 / 24 =
// 81.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceZoom,
    testing::Values(ZoomEdgeCase{"p1000x700_t5_at12_to_pda", 1000, 700, Command::T5TX, 12, Command::PDA, 21, 10, 320,
                                 320},
                    ZoomEdgeCase{"p400x300_pda_at9_to_t5", 400, 300, Command::PDA, 9, Command::T5TX, 6, 6, 288, 288},
                    ZoomEdgeCase{"p400x300_t5_at6_to_pda", 400, 300, Command::T5TX, 6, Command::PDA, 9, 9, 288, 288},
                    ZoomEdgeCase{"p2592x1944_phone", 2592, 1944, Command::T5TX, 10, Command::Phone, 81, 10, 320, 240}),
    [](const auto& row) { return std::string(row.param.name); });

struct NoPictureCase {
    const char* name;
    Command command;
    QSize output;
};

class DeviceWithoutPicture : public FormTest, public testing::WithParamInterface<NoPictureCase> {};

// With no picture the frame stays hidden, the zoom range is 0..0 and the wallpaper is plain white
// at the device's size; Save is still enabled after UpdateActions.
TEST_P(DeviceWithoutPicture, WhiteWallpaperAndEmptyZoomRange) {
    const NoPictureCase& c = GetParam();
    run(*form, c.command);
    EXPECT_FALSE(form->ui.Shape1->isVisibleTo(form.get()));
    EXPECT_FALSE(WorkspaceState.FrameShown);
    EXPECT_EQ(form->ui.ScrollBar1->Max(), 0);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 0);
    const graphics::Bitmap& wallpaper = form->ui.Image2->picture();
    ASSERT_EQ(QSize(wallpaper.width(), wallpaper.height()), c.output);
    // Two opposite corners are checked, so the whole bitmap is expected white, not just its first
    // pixel.
    EXPECT_EQ(wallpaper.pixel(0, 0), (graphics::Rgb{255, 255, 255}));
    EXPECT_EQ(wallpaper.pixel(c.output.width() - 1, c.output.height() - 1), (graphics::Rgb{255, 255, 255}));
    form->UpdateActions();
    EXPECT_TRUE(form->ui.Save1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Commands, DeviceWithoutPicture,
                         testing::Values(NoPictureCase{"t5tx", Command::T5TX, {480, 480}},
                                         NoPictureCase{"pda", Command::PDA, {320, 320}},
                                         NoPictureCase{"phone", Command::Phone, {320, 240}},
                                         NoPictureCase{"rotate", Command::Rotate, {480, 480}}),
                         [](const auto& row) { return std::string(row.param.name); });

// With no picture the PDA command leaves the range 0..0; opening 800 x 600 then gives 18 steps (18
// x 32 = 576 rows, while 19 x 32 = 608 would pass 600) and restarts at 10 with a 320 crop.
TEST_F(FormTest, OpenAfterACommandWithoutPictureBringsTheBarBackToTen) {
    form->N320x3201Click();  // range 0..0
    open(write_bmp("photo.bmp", 800, 600), 3);
    EXPECT_EQ(form->ui.ScrollBar1->Max(), 18);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 10);
    EXPECT_EQ(WorkspaceState.CropWidth, 320);
}

// A device switch does not clear the coordinates last written to the status bar.
TEST_F(FormTest, StatusBarKeepsItsTextAcrossCommands) {
    form->Update_Status_Bar_Info(12, 34);
    form->N3202401Click();
    EXPECT_EQ(form->ui.StatusBar1->panel_text(0), "X=12");
    EXPECT_EQ(form->ui.StatusBar1->panel_text(1), "Y=34");
}
