// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Device > Start on Subject and Device > Frame Subject in the main window: the three start rules
// exclusive, photos that start on their subject however they arrive, Save Set's never-shown
// photos, the zoom kept by Frame Subject, and the wallpaper a drag to the same place renders.
#include <QApplication>
#include <QTest>
#include <fstream>
#include <sstream>

#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/pixel_ops.h"
#include "subject/face_finder.h"
#include "subject/subject.h"
#include "tests/support/form_fixture.h"

namespace {

// The fixture folder, given by a macro at build time.
const QString kFixtures = QStringLiteral(ZARVO_SUBJECT_FIXTURES);

// The labelled face of a fixture photo (tests/fixtures/subject/labels.tsv).
subject::Box face_of(const std::string& name) {
    std::ifstream labels(kFixtures.toStdString() + "/labels.tsv");
    std::string line;
    while (std::getline(labels, line)) {
        // rfind at position 0 tests for a prefix, and the tab after the name stops a longer name
        // that shares its start from matching.
        if (line.rfind(name + "\t", 0) != 0) continue;
        subject::Box face;
        // The face is the last tab-separated field, read as left,top,width,height.
        const std::string faces = line.substr(line.rfind('\t') + 1);
        std::sscanf(faces.c_str(), "%d,%d,%d,%d", &face.left, &face.top, &face.width, &face.height);
        return face;
    }
    // A missing label fails the test but still returns a default box, so the caller carries on.
    ADD_FAILURE() << "no label for " << name;
    return {};
}

class SubjectTest : public FormTest {
protected:
    static QString fixture(const char* name) { return kFixtures + "/" + name; }

    void open_set(const QStringList& paths) {
        answer_files(paths, 4);
        forms::guarded([this] { form->OpenSet1Click(); });
    }
    void next() {
        forms::guarded([this] { form->NextPhoto1Click(); });
    }

    // The crop on screen, in picture pixels, as the status bar and the renderer take it.
    [[nodiscard]] subject::Box shown_crop() const {
        const QPoint offset = form->ui.Shape1->pos() - form->ui.Image3->pos();
        const float scale = WorkspaceState.Scale;
        const auto start = [](int view, float s, int crop, int picture) {
            const int at = static_cast<int>(view * static_cast<double>(s));
            // The offset is truncated, then clamped to 0..picture - crop so the crop stays inside
            // the picture. Example: a picture 1200 wide, a crop 960 wide and an offset of 300 at
            // scale 1.0 give 240. A crop larger than the picture is left unclamped, since
            // std::clamp needs its lower bound not above its upper one.
            return crop > picture ? at : std::clamp(at, 0, picture - crop);
        };
        return {start(offset.x(), scale, WorkspaceState.CropWidth, WorkspaceState.PictureWidth),
                start(offset.y(), scale, WorkspaceState.CropHeight, WorkspaceState.PictureHeight),
                WorkspaceState.CropWidth, WorkspaceState.CropHeight};
    }

    // Zoom bar, status bar and wallpaper agree with the frame as after a drag.
    void expect_frame_agrees_as_after_a_drag() {
        const subject::Box crop = shown_crop();
        // The status panels show the clamped crop origin as X= and Y=.
        EXPECT_EQ(form->ui.StatusBar1->panel_text(0), QStringLiteral("X=%1").arg(crop.left));
        EXPECT_EQ(form->ui.StatusBar1->panel_text(1), QStringLiteral("Y=%1").arg(crop.top));
        const int steps = form->ui.ScrollBar1->Position();
        // The crop width must equal what the device profile gives for the zoom bar's current step.
        EXPECT_EQ(WorkspaceState.CropWidth, device_profiles::crop_width_at(current(), steps));
        // The wallpaper is what a drag to the same place renders, byte for byte.
        const graphics::Bitmap placed = form->ui.Image2->picture();
        const QPoint place = form->ui.Shape1->pos();
        form->Shape1MouseDown(Qt::LeftButton, 0, 0);
        // A move far past the top-left pins the frame at the view's corner; both moves lie beyond
        // it.
        form->Shape1MouseMove(-1000, -1000);  // to the view's corner
        form->Shape1MouseMove(-1000 + 1, -1000 + 1);
        form->Shape1MouseUp(Qt::LeftButton, 0, 0);
        const QPoint corner = form->ui.Shape1->pos();
        form->Shape1MouseDown(Qt::LeftButton, 0, 0);
        // From the corner, a move of place - corner returns the frame to where it was, which the
        // assertion checks before the comparison.
        form->Shape1MouseMove(place.x() - corner.x(), place.y() - corner.y());
        form->Shape1MouseUp(Qt::LeftButton, 0, 0);
        ASSERT_EQ(form->ui.Shape1->pos(), place);
        const graphics::Bitmap& dragged = form->ui.Image2->picture();
        ASSERT_EQ(dragged.width(), placed.width());
        ASSERT_EQ(dragged.height(), placed.height());
        // Each row is compared over its full stride, padding included, so the two renders must
        // match in every stored byte.
        for (int y = 0; y < dragged.height(); ++y) {
            ASSERT_TRUE(std::equal(dragged.row(y), dragged.row(y) + static_cast<std::ptrdiff_t>(dragged.stride()),
                                   placed.row(y)))
                << "row " << y;
        }
    }

    [[nodiscard]] static device_profiles::DeviceProfile current() {
        return device_profiles::profile_for(WorkspaceState.DeviceMode);
    }
};

TEST_F(SubjectTest, ItemsFollowStartCentredOffAtStart) {
    const QList<QAction*> actions = form->ui.Device1->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[actions.size() - 3], form->ui.StartCentred1);
    EXPECT_EQ(actions[actions.size() - 2], form->ui.StartOnSubject1);
    // The two items close the Device menu, right after Start Centred.
    EXPECT_EQ(actions.back(), form->ui.FrameSubject1);
    EXPECT_EQ(form->ui.StartOnSubject1->text().remove('&'), "Start on Subject");
    EXPECT_EQ(form->ui.FrameSubject1->text().remove('&'), "Frame Subject");
    EXPECT_TRUE(form->ui.StartOnSubject1->isCheckable());
    EXPECT_FALSE(form->ui.StartOnSubject1->isChecked());
    // Frame Subject is a command, not a setting: it can't be checked, but it has a shortcut.
    EXPECT_FALSE(form->ui.FrameSubject1->isCheckable());
    EXPECT_FALSE(form->ui.FrameSubject1->shortcut().isEmpty());
}

TEST_F(SubjectTest, TheThreeStartRulesAreExclusive) {
    form->ui.StartOnSubject1->trigger();
    EXPECT_TRUE(form->ui.StartOnSubject1->isChecked());
    EXPECT_FALSE(form->ui.StartCentred1->isChecked());
    form->ui.StartCentred1->trigger();
    EXPECT_TRUE(form->ui.StartCentred1->isChecked());
    EXPECT_FALSE(form->ui.StartOnSubject1->isChecked());
    // Going from Start Centred back to Start on Subject switches Start Centred off again.
    form->ui.StartOnSubject1->trigger();
    EXPECT_FALSE(form->ui.StartCentred1->isChecked());
    form->ui.StartOnSubject1->trigger();  // back to the corner: neither checked
    EXPECT_FALSE(form->ui.StartOnSubject1->isChecked());
    EXPECT_FALSE(form->ui.StartCentred1->isChecked());
}

struct ArrivalCase {
    const char* name;
    const char* photo;
    bool through_open;  // File > Open, else Next Photo in a set
    // 2 selects Phone Mode before the photo arrives; 0 keeps the mode the window starts in.
    std::uint8_t device;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class StartOnSubject : public SubjectTest, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(StartOnSubject, PhotoStartsWithTheLargestFrameOnItsFace) {
    const ArrivalCase& c = GetParam();
    if (c.device == 2) form->N3202401Click();
    form->ui.StartOnSubject1->trigger();
    if (c.through_open) {
        open(fixture(c.photo), 4);
    } else {
        // flat_sky.jpg is shown first, so the photo under test arrives through Next Photo.
        open_set({fixture("flat_sky.jpg"), fixture(c.photo)});
        next();
    }
    // The streamed message, and with it reports.front(), is evaluated only when the assertion
    // fails, so an empty list is never read.
    ASSERT_TRUE(reports.empty()) << reports.front();
    // The zoom bar ends at its maximum step.
    EXPECT_EQ(form->ui.ScrollBar1->Position(), form->ui.ScrollBar1->maximum());
    EXPECT_TRUE(subject::holds(shown_crop(), face_of(c.photo)));
    expect_frame_agrees_as_after_a_drag();
}

INSTANTIATE_TEST_SUITE_P(Arrivals, StartOnSubject,
                         testing::Values(ArrivalCase{"OpenFaceLeft", "face_left.jpg", true, 0},
                                         ArrivalCase{"OpenFaceRightPhoneMode", "face_right.jpg", true, 2},
                                         ArrivalCase{"NextPhotoFaceTop", "face_top.jpg", false, 0},
                                         ArrivalCase{"NextPhotoFaceRightPhoneMode", "face_right.jpg", false, 2}),
                         [](const testing::TestParamInfo<ArrivalCase>& row) { return std::string(row.param.name); });

TEST_F(SubjectTest, SaveSetFramesNeverShownPhotosOnTheirSubject) {
    form->ui.StartOnSubject1->trigger();
    const char* names[] = {"face_left.jpg", "face_right.jpg", "face_top.jpg"};
    open_set({fixture(names[0]), fixture(names[1]), fixture(names[2])});
    // Read right after the set opens, while only the first photo has been on screen.
    const std::vector<set_saving::PhotoToSave> photos = form->photos_to_save();
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_FALSE(photos[0].crop_on_subject);  // on screen: its live frame
    for (std::size_t i = 1; i < photos.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // A photo not yet shown carries a function that places its crop from the picture's size
        // and the subject found in it.
        ASSERT_TRUE(photos[i].crop_on_subject);
        next();
        const graphics::Bitmap& picture = form->ui.Image3->picture();
        const graphics::Size size{picture.width(), picture.height()};
        const graphics::SourceRect crop =
            photos[i].crop_on_subject(size, subject::find_subject(picture, subject::detector_faces()));
        // What the window shows for the photo, once it is shown, is what Save Set wrote for it.
        const subject::Box shown = shown_crop();
        EXPECT_EQ(crop.left, shown.left);
        EXPECT_EQ(crop.top, shown.top);
        EXPECT_EQ(crop.width, shown.width);
        // The crop height isn't compared with the window's, but the crop must still hold the
        // labelled face.
        EXPECT_TRUE(subject::holds({crop.left, crop.top, crop.width, crop.height}, face_of(names[i])));
    }
}

TEST_F(SubjectTest, FrameSubjectKeepsTheZoomAndWorksWhateverHasTheFocus) {
    form->show();
    form->activateWindow();
    // The window has to be active for the shortcut sent below to reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    open(fixture("face_right.jpg"), 4);  // the corner start: the face is far to the right
    ASSERT_TRUE(reports.empty()) << reports.front();
    // A zoom set by hand, one step below where the photo opened; Frame Subject must keep it.
    const int zoom = form->ui.ScrollBar1->Position() - 1;
    form->ui.ScrollBar1->SetPosition(zoom);
    const QSize frame = form->ui.Shape1->size();
    // With no start rule checked, the photo opens at the corner and the face lies outside the
    // crop.
    EXPECT_FALSE(subject::holds(shown_crop(), face_of("face_right.jpg")));
    form->ui.BitBtn1->setFocus();
    // The keys go to whichever widget has the focus, here the button.
    QTest::keySequence(QApplication::focusWidget(), form->ui.FrameSubject1->shortcut());
    EXPECT_EQ(form->ui.ScrollBar1->Position(), zoom);
    // An unchanged frame size shows that Frame Subject only moved the frame.
    EXPECT_EQ(form->ui.Shape1->size(), frame);
    EXPECT_TRUE(subject::holds(shown_crop(), face_of("face_right.jpg")));
    expect_frame_agrees_as_after_a_drag();
    // Once more from the zoom bar, after a drag away.
    form->Shape1MouseDown(Qt::LeftButton, 0, 0);
    // A drag 1000 view pixels to the left moves the frame away from the face before the second
    // try.
    form->Shape1MouseMove(-1000, 0);
    form->Shape1MouseUp(Qt::LeftButton, 0, 0);
    form->ui.ScrollBar1->setFocus();
    QTest::keySequence(QApplication::focusWidget(), form->ui.FrameSubject1->shortcut());
    EXPECT_EQ(form->ui.ScrollBar1->Position(), zoom);
    EXPECT_TRUE(subject::holds(shown_crop(), face_of("face_right.jpg")));
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(SubjectTest, FrameSubjectBeforeAnyPhotoDoesNothing) {
    // Before any photo, the command must neither report an error nor show the frame.
    forms::guarded([this] { form->FrameSubject1Click(); });
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(form->ui.Shape1->isVisible());
}

}  // namespace
