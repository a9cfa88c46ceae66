// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told, read through Qt's accessibility interfaces (the ones its AT-SPI
// bridge serves): the main window's roles, names and values, the events a move or a zoom sends,
// and the dialogs' labels tied to their fields.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <set>

#include "main_window/custom_size_dialog.h"
#include "main_window/set_saving_dialogs.h"
#include "tests/support/form_fixture.h"

namespace {

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(interface, nullptr) << object->objectName().toStdString();
    return interface;
}

QString text_of(QObject* object, QAccessible::Text kind) { return accessible(object)->text(kind); }

// The roles of what a user works or reads: each must carry a name. Containers (panes, the
// client areas of windows, button rows) and plain labels are not controls.
bool is_control(QAccessible::Role role) {
    static const std::set<QAccessible::Role> controls{
        QAccessible::PushButton,  QAccessible::CheckBox,     QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::SpinBox,     QAccessible::EditableText, QAccessible::ScrollBar,   QAccessible::Slider,
        QAccessible::ProgressBar, QAccessible::Graphic,      QAccessible::Indicator,   QAccessible::StatusBar,
        QAccessible::MenuItem,    QAccessible::ButtonMenu,   QAccessible::Dialog,      QAccessible::AlertMessage,
        QAccessible::Window};
    return controls.contains(role);
}

// Every control below `root` without a name, as "role (object name)". The parts inside a spin
// box, a combo box or a text field (its line edit, its scroll bars) belong to it.
void collect_unnamed(QAccessibleInterface* root, QStringList& unnamed) {
    if (root == nullptr) return;
    if (is_control(root->role()) && root->text(QAccessible::Name).trimmed().isEmpty()) {
        unnamed << QStringLiteral("role %1 (%2)")
                       .arg(static_cast<int>(root->role()))
                       .arg(root->object() ? root->object()->objectName() : QString());
    }
    const QAccessible::Role role = root->role();
    if (role == QAccessible::SpinBox || role == QAccessible::ComboBox || role == QAccessible::EditableText) return;
    for (int i = 0; i < root->childCount(); ++i) collect_unnamed(root->child(i), unnamed);
}

QStringList unnamed_controls(QObject* root) {
    QStringList unnamed;
    collect_unnamed(accessible(root), unnamed);
    return unnamed;
}

// The widgets that label `field` for a reader.
std::vector<QObject*> labels_of(QObject* field) {
    std::vector<QObject*> labels;
    for (const auto& [label, relation] : accessible(field)->relations(QAccessible::Label)) {
        labels.push_back(label->object());
    }
    return labels;
}

// ---- Events ----------------------------------------------------------------------------------

struct SeenEvent {
    QObject* object;
    QAccessible::Event type;
    QString value;  // a value change's value, or the name or description after the change
};

std::vector<SeenEvent>* g_seen = nullptr;

void record(QAccessibleEvent* event) {
    if (g_seen == nullptr) return;
    QString value;
    if (event->type() == QAccessible::ValueChanged) {
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    } else if (event->type() == QAccessible::NameChanged && event->accessibleInterface()) {
        value = event->accessibleInterface()->text(QAccessible::Name);
    } else if (event->type() == QAccessible::DescriptionChanged && event->accessibleInterface()) {
        value = event->accessibleInterface()->text(QAccessible::Description);
    }
    g_seen->push_back({event->object(), event->type(), value});
}

class AccessibleForm : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Opens a 600 x 400 photo: view 240 x 160 at Scale 2.5, zoom maximum 8, crop 384 x 384.
    void open_beach() { open(write_jpeg("beach.jpg", 600, 400), 1); }
};

// Qt passes accessibility events on only while its bridge to the desktop's accessibility bus is
// on: these tests run on a display with that bus (with_accessibility_bus.sh), and Qt turns the
// bridge on once it has found the bus.
class AccessibleEvents : public AccessibleForm {
protected:
    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 60000))
            << "no accessibility bus: run under tests/support/with_accessibility_bus.sh";
        previous_ = QAccessible::installUpdateHandler(record);
        AccessibleForm::SetUp();
    }
    void TearDown() override {
        g_seen = nullptr;
        AccessibleForm::TearDown();
        QAccessible::installUpdateHandler(previous_);
    }

    // Whether an event of that type for that object with that value came since the last watch.
    [[nodiscard]] bool saw(QObject* object, QAccessible::Event type, const QString& value) const {
        return std::any_of(seen_.begin(), seen_.end(), [&](const SeenEvent& e) {
            return e.object == object && e.type == type && e.value == value;
        });
    }
    void watch() {
        seen_.clear();
        g_seen = &seen_;
    }

    std::vector<SeenEvent> seen_;

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

// ---- The main window's tree ------------------------------------------------------------------

struct ControlCase {
    const char* name;
    std::function<QWidget*(TForm1&)> control;
    QAccessible::Role role;
    QString accessible_name;
    QString value;        // the text a reader reads as its value (empty: not checked)
    QString description;  // empty: not checked
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class MainWindowControls : public AccessibleForm, public testing::WithParamInterface<ControlCase> {};

TEST_P(MainWindowControls, HaveTheirRoleNameAndValue) {
    const ControlCase& c = GetParam();
    open_beach();
    QWidget* control = c.control(*form);
    QAccessibleInterface* interface = accessible(control);
    ASSERT_NE(interface, nullptr);
    EXPECT_EQ(interface->role(), c.role);
    EXPECT_EQ(interface->text(QAccessible::Name), c.accessible_name);
    if (!c.value.isEmpty()) {
        EXPECT_EQ(interface->text(QAccessible::Value), c.value);
    }
    if (!c.description.isEmpty()) {
        EXPECT_EQ(interface->text(QAccessible::Description), c.description);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tree, MainWindowControls,
    testing::Values(
        ControlCase{
            "PictureView", [](TForm1& f) -> QWidget* { return f.ui.Image3; }, QAccessible::Graphic,
            "beach.jpg, 600 by 400", "0, 0, 384 by 384",
            "Crop frame: 384 by 384 photo pixels from 0, 0. Arrows move it, Shift with them by ten; + and - zoom."},
        ControlCase{"CropFrame", [](TForm1& f) -> QWidget* { return f.ui.Shape1; }, QAccessible::Graphic, "Crop frame",
                    "0, 0, 384 by 384", "384 by 384 photo pixels from 0, 0"},
        ControlCase{"WallpaperPreview", [](TForm1& f) -> QWidget* { return f.ui.Image2; }, QAccessible::Graphic,
                    "Wallpaper preview", "T5/TX portrait, 480 by 480", "T5/TX portrait, 480 by 480"},
        ControlCase{"ZoomBar", [](TForm1& f) -> QWidget* { return f.ui.ScrollBar1; }, QAccessible::ScrollBar, "Zoom",
                    "", "Step 8 of 8, crop 384 by 384 photo pixels; + zooms in, - out"},
        ControlCase{"RotateButton", [](TForm1& f) -> QWidget* { return f.ui.BitBtn1; }, QAccessible::PushButton,
                    "Rotate", "", "Turns the wallpaper preview between portrait and landscape"},
        ControlCase{"StatusBar", [](TForm1& f) -> QWidget* { return f.ui.StatusBar1; }, QAccessible::StatusBar,
                    "Status", "", ""},
        ControlCase{"DevicePicture", [](TForm1& f) -> QWidget* { return f.ui.Image1; }, QAccessible::Graphic,
                    "Device picture", "", ""}),
    [](const testing::TestParamInfo<ControlCase>& row) { return std::string(row.param.name); });

TEST_F(AccessibleForm, EveryControlOfTheMainWindowHasANameBeforeAndAfterAPhoto) {
    EXPECT_EQ(unnamed_controls(form.get()), QStringList());
    EXPECT_EQ(text_of(form->ui.Image3, QAccessible::Name), "No photo");
    open_beach();
    EXPECT_EQ(unnamed_controls(form.get()), QStringList());
}

TEST_F(AccessibleForm, ZoomBarsValueIsItsStep) {
    open_beach();
    QAccessibleValueInterface* value = accessible(form->ui.ScrollBar1)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 8);
    EXPECT_EQ(value->maximumValue().toInt(), 8);
}

TEST_F(AccessibleForm, StatusFieldsAreNamedByWhatTheyShowThenByTheirText) {
    open_beach();
    QAccessibleInterface* bar = accessible(form->ui.StatusBar1);
    ASSERT_EQ(bar->childCount(), 2);
    EXPECT_EQ(bar->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), "Left edge of the crop in photo pixels");
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), "Top edge of the crop in photo pixels");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), "X=25");
    EXPECT_EQ(bar->child(0)->text(QAccessible::Description), "Left edge of the crop in photo pixels");
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), "Y=0");
}

// ---- The events of a move and a zoom ---------------------------------------------------------

TEST_F(AccessibleEvents, MoveAnnouncesTheFramesNewPlace) {
    open_beach();
    watch();
    // One view pixel at Scale 2.5: the crop starts at column 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(text_of(form->ui.Shape1, QAccessible::Value), "2, 0, 384 by 384");
    EXPECT_TRUE(saw(form->ui.Shape1, QAccessible::ValueChanged, "2, 0, 384 by 384"));
    EXPECT_TRUE(saw(form->ui.Shape1, QAccessible::DescriptionChanged, "384 by 384 photo pixels from 2, 0"));
    EXPECT_TRUE(saw(form->ui.Image3, QAccessible::ValueChanged, "2, 0, 384 by 384"));
    EXPECT_TRUE(
        saw(form->ui.Image3, QAccessible::DescriptionChanged,
            "Crop frame: 384 by 384 photo pixels from 2, 0. Arrows move it, Shift with them by ten; + and - zoom."));
    QAccessibleInterface* bar = accessible(form->ui.StatusBar1);
    EXPECT_TRUE(saw(bar->child(0)->object(), QAccessible::NameChanged, "X=2"));
    EXPECT_TRUE(saw(bar->child(1)->object(), QAccessible::NameChanged, "Y=0"));

    // A key that cannot move the frame (the top edge) sends nothing for it.
    watch();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_FALSE(
        std::any_of(seen_.begin(), seen_.end(), [&](const SeenEvent& e) { return e.object == form->ui.Shape1; }));
}

TEST_F(AccessibleEvents, ZoomAnnouncesTheStepAndTheFramesNewSize) {
    open_beach();
    watch();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    EXPECT_EQ(form->ui.ScrollBar1->Position(), 7);
    EXPECT_TRUE(std::any_of(seen_.begin(), seen_.end(), [&](const SeenEvent& e) {
        return e.object == form->ui.ScrollBar1 && e.type == QAccessible::ValueChanged;
    }));
    EXPECT_TRUE(saw(form->ui.Shape1, QAccessible::ValueChanged, "0, 0, 336 by 336"));
    EXPECT_TRUE(saw(form->ui.ScrollBar1, QAccessible::DescriptionChanged,
                    "Step 7 of 8, crop 336 by 336 photo pixels; + zooms in, - out"));
}

TEST_F(AccessibleEvents, DeviceCommandAnnouncesTheNewTarget) {
    open_beach();
    watch();
    form->ui.N3202401->trigger();
    EXPECT_TRUE(saw(form->ui.Image2, QAccessible::ValueChanged, "Treo 650 Phone Mode, 320 by 240"));
    EXPECT_EQ(text_of(form->ui.Image2, QAccessible::Description), "Treo 650 Phone Mode, 320 by 240");
}

// ---- The dialogs -----------------------------------------------------------------------------

TEST(DialogLabels, SaveSetFolderLabelNamesItsFieldAndShowsItsAccessKey) {
    set_saving::SaveSetDialog::Form form(nullptr);
    const std::vector<QObject*> labels = labels_of(form.Folder);
    ASSERT_EQ(labels.size(), 1u);
    auto* label = qobject_cast<QLabel*>(labels.front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "&Folder");
    EXPECT_EQ(label->buddy(), form.Folder);
    // With a buddy the ampersand marks the access key instead of showing: as wide as "Folder".
    QLabel plain(QStringLiteral("Folder"));
    plain.setFont(label->font());
    EXPECT_EQ(label->sizeHint().width(), plain.sizeHint().width());
    EXPECT_EQ(text_of(form.Folder, QAccessible::Name), "Folder");
    // A combo box is named by its choice; its label is tied to it.
    ASSERT_EQ(labels_of(form.Type).size(), 1u);
    EXPECT_EQ(qobject_cast<QLabel*>(labels_of(form.Type).front())->text(), "&Type");
    EXPECT_EQ(unnamed_controls(&form), QStringList());
}

TEST(DialogLabels, CustomSizeFieldsAreNamedByTheirLabels) {
    CustomSizeDialog::Form form(nullptr);
    EXPECT_EQ(text_of(form.Width, QAccessible::Name), "Width");
    EXPECT_EQ(text_of(form.Height, QAccessible::Name), "Height");
    ASSERT_EQ(labels_of(form.CommonSizes).size(), 1u);
    EXPECT_EQ(qobject_cast<QLabel*>(labels_of(form.CommonSizes).front())->text(), "Common &sizes");
    EXPECT_EQ(unnamed_controls(&form), QStringList());
}

TEST(DialogLabels, ProgressBarIsLabelledByThePhotoAndTheCount) {
    set_saving::SaveSetProgress::Form form(nullptr);
    const std::vector<QObject*> labels = labels_of(form.Bar);
    EXPECT_EQ(std::set<QObject*>(labels.begin(), labels.end()), (std::set<QObject*>{form.Photo, form.Count}));
    EXPECT_EQ(text_of(form.Bar, QAccessible::Name), "Saving the set");
    EXPECT_EQ(unnamed_controls(&form), QStringList());
}

TEST(DialogLabels, FailureListIsLabelledByItsSummary) {
    set_saving::FailureList::Form form(nullptr, {QStringLiteral("a.jpg: Not a JPEG file")});
    EXPECT_EQ(labels_of(form.List), std::vector<QObject*>{form.Summary});
    EXPECT_EQ(text_of(form.List, QAccessible::Name), "Photos not saved");
    EXPECT_EQ(unnamed_controls(&form), QStringList());
}

TEST(DialogLabels, ClashQuestionIsNamedAndReadsItsList) {
    QString name, description;
    QStringList unnamed;
    set_saving::ExistingFilesQuestion::set_script([&](QMessageBox& box) {
        name = text_of(&box, QAccessible::Name);
        description = text_of(&box, QAccessible::Description);
        unnamed = unnamed_controls(&box);
        return set_naming::ExistingFiles::Skip;
    });
    const auto answer =
        set_saving::ExistingFilesQuestion::ask(nullptr, {QStringLiteral("a_480x480.jpg")}, QStringLiteral("/walls"));
    set_saving::ExistingFilesQuestion::set_script(nullptr);
    EXPECT_EQ(answer, set_naming::ExistingFiles::Skip);
    EXPECT_EQ(name, "Files already exist");
    EXPECT_TRUE(description.contains("a_480x480.jpg")) << description.toStdString();
    EXPECT_TRUE(description.contains("Replace them all, skip them, or cancel Save Set?")) << description.toStdString();
    EXPECT_EQ(unnamed, QStringList());
}

}  // namespace
