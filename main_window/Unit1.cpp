// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/Unit1.h"

#include <QAbstractEventDispatcher>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "builtin_pictures/builtin_pictures.h"
#include "device_profiles/device_profiles.h"
#include "main_window/device_targets.h"
#include "main_window/frame_keys.h"
#include "main_window/picture_files.h"
#include "main_window/reader_texts.h"
#include "main_window/window_helpers.h"
#include "main_window/workspace_geometry.h"
#include "platform/forms/access_keys.h"
#include "platform/forms/accessibility.h"
#include "platform/forms/file_drop.h"
#include "platform/forms/report.h"
#include "platform/graphics/core/file_io.h"
#include "platform/graphics/core/pixel_ops.h"
#include "subject/face_finder.h"

#include "about_window/Unit2.h"

using device_profiles::DeviceProfile;
using picture_set::Frame;

TWorkspaceState WorkspaceState;
TForm1* Form1 = nullptr;

namespace {

constexpr int kClientWidth = 573;
constexpr int kClientHeight = 515;
constexpr int kStartZoomPosition = 10;

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    forms::install_accessible_roles();  // before any of the controls is asked for
    ui.setupUi(this);

    QFont designed_font = font();
    designed_font.setPixelSize(11);
    setFont(designed_font);
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    move(262, 113);

    ui.Image1->set_picture(builtin_pictures::startup_device());
    ui.Image4->set_picture(builtin_pictures::bezel_portrait());
    ui.Image5->set_picture(builtin_pictures::bezel_landscape());
    ui.Image5->setVisible(false);
    ui.Shape1->setVisible(false);
    // The button's 2-pixel border covers the glyph's edge: the rest shows at its own size.
    const QRect glyph_face = QRect(QPoint(0, 0), ui.BitBtn1->size()).adjusted(2, 2, -2, -2);
    ui.BitBtn1->setIcon(QPixmap::fromImage(forms::to_qimage(builtin_pictures::rotate_glyph()).copy(glyph_face)));
    ui.BitBtn1->setIconSize(glyph_face.size());
    ui.BitBtn1->setFocusPolicy(Qt::TabFocus);
    // Tab goes zoom bar, rotate button, zoom bar; the bar takes the keyboard first.
    setTabOrder(ui.ScrollBar1, ui.BitBtn1);
    ui.ScrollBar1->setFocus(Qt::OtherFocusReason);
    ui.ScrollBar1->SetPosition(kStartZoomPosition);
    ui.StatusBar1->set_panel_widths({50, 50});
    forms::assign_access_keys(ui.MainMenu1);
    setAcceptDrops(true);

    OpenPictureDialog1.Filter = picture_files::kPictureFilter;
    OpenSetDialog1.Filter = picture_files::kPictureFilter;
    update_set_state();  // no set yet: the set's commands wait for one
    SavePictureDialog1.Filter = picture_files::kSavePictureFilter;

    connect_handlers();
    add_frame_keys();

    device_targets::load_skins();

    forms::guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::connect_handlers() {
    auto on = [this](QAction* action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { run_guarded(handler); });
    };
    on(ui.Open1, &TForm1::Open1Click);
    on(ui.OpenSet1, &TForm1::OpenSet1Click);
    on(ui.Save1, &TForm1::Save1Click);
    on(ui.SaveSet1, &TForm1::SaveSet1Click);
    on(ui.NextPhoto1, &TForm1::NextPhoto1Click);
    on(ui.PreviousPhoto1, &TForm1::PreviousPhoto1Click);
    on(ui.Exit1, &TForm1::Exit1Click);
    on(ui.T5TX1, &TForm1::T5TX1Click);
    on(ui.N320x3201, &TForm1::N320x3201Click);
    on(ui.N3202401, &TForm1::N3202401Click);
    on(ui.SmoothScaling1, &TForm1::SmoothScaling1Click);
    on(ui.CustomSize1, &TForm1::CustomSize1Click);
    on(ui.FrameSubject1, &TForm1::FrameSubject1Click);
    // The start rules: the corner (neither checked), centred, or on the subject.
    auto* start_rules = new QActionGroup(this);
    start_rules->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    start_rules->addAction(ui.StartCentred1);
    start_rules->addAction(ui.StartOnSubject1);
    connect(ui.StartOnSubject1, &QAction::toggled, this, [this](bool checked) { browser_.find_subjects(checked); });
    on(ui.About1, &TForm1::About1Click);
    connect(ui.BitBtn1, &QPushButton::clicked, this, [this] { run_guarded(&TForm1::BitBtn1Click); });
    forms::connect_guarded(
        this, &TForm1::files_to_open, this, [this](const QStringList& file_names) { open_files(file_names); },
        Qt::QueuedConnection);

    // The zoom bar runs its handler inside the setter that changed it (the caller's handler
    // reports a failure) or, after a move by the user, through its own guarded connection.
    ui.ScrollBar1->OnChange = [this] { ScrollBar1Change(); };
    forms::connect_guarded(ui.Shape1, &forms::ShapeControl::mouse_down, this,
                           [this](Qt::MouseButton b, int x, int y) { Shape1MouseDown(b, x, y); });
    forms::connect_guarded(ui.Shape1, &forms::ShapeControl::mouse_move, this,
                           [this](int x, int y) { Shape1MouseMove(x, y); });
    forms::connect_guarded(ui.Shape1, &forms::ShapeControl::mouse_up, this,
                           [this](Qt::MouseButton b, int x, int y) { Shape1MouseUp(b, x, y); });

    // The idle update runs whenever the event loop runs out of work, but not under a modal dialog
    // nor while a handler waits for a photo's decode (the handler has not finished yet).
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (isVisible() && isEnabled() && QApplication::activeModalWidget() == nullptr && !browser_.waiting()) {
            forms::guarded([this] { UpdateActions(); });
        }
    });
}

// The keys and the wheel that frame without a mouse, and the controls' names for a reader.
void TForm1::add_frame_keys() {
    reader_texts::name_controls(ui);
    new frame_keys::FrameKeys(
        this, ui.Image3, ui.Shape1,
        {[this](QPoint distance) { drag_frame_by(distance); }, [this](int steps) { step_zoom(steps); }});
}

// Runs a handler; when it fails, the keyboard comes back to the zoom bar after the report.
void TForm1::run_guarded(void (TForm1::*handler)()) {
    if (!forms::guarded([&] { (this->*handler)(); })) take_keyboard();
}

// The zoom bar is the first control to take the keyboard: at start-up, and again whenever a
// dialog or the standard report gives the window back.
void TForm1::take_keyboard() {
    if (isVisible()) activateWindow();
    ui.ScrollBar1->setFocus(Qt::OtherFocusReason);
}

// ---- Start-up and shutdown -------------------------------------------------------------------

void TForm1::FormCreate() { InitShowArea(); }

void TForm1::closeEvent(QCloseEvent* event) {
    browser_.close();
    forms::guarded([this] { FormClose(); });
    event->accept();
}

void TForm1::FormClose() {
    device_targets::release_skins();
    QCoreApplication::exit(0);
}

void TForm1::Exit1Click() { FormClose(); }

void TForm1::About1Click() {
    if (!Form2) return;
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

// ---- Opening a picture and fitting the view --------------------------------------------------

void TForm1::Open1Click() {
    const bool confirmed = OpenPictureDialog1.Execute();
    take_keyboard();
    if (!confirmed) return;
    open_picture(OpenPictureDialog1.FileName, OpenPictureDialog1.FilterIndex);
}

void TForm1::open_files(const QStringList& file_names) {
    std::vector<std::string> paths;
    for (const QString& name : file_names) paths.push_back(window_helpers::native_path(name));
    open_set(picture_set::photos_named(paths));
}

// A file dragged from a file manager: the cursor refuses anything but local files, and anything
// while the window waits for a photo.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!browser_.waiting() && forms::dropped_file(*event->mimeData())) event->acceptProposedAction();
}

// The files open once the drop is over (the signal is queued), so a report cannot hold up the
// file manager. Several files open as a set, in the order the drag carries them.
void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = forms::dropped_files(*event->mimeData());
    if (files.isEmpty() || browser_.waiting()) return;
    event->acceptProposedAction();
    emit files_to_open(files);
}

// Open with one photo is a set of one, which ends any set before it.
void TForm1::open_picture(const QString& file_name, int filter_index) {
    open_set({picture_set::Photo{window_helpers::native_path(file_name), filter_index}});
}

// ---- A set of photos -------------------------------------------------------------------------

void TForm1::OpenSet1Click() {
    const bool confirmed = OpenSetDialog1.Execute();
    take_keyboard();
    if (!confirmed) return;
    std::vector<picture_set::Photo> photos;
    for (const QString& name : OpenSetDialog1.FileNames) {
        photos.push_back({window_helpers::native_path(name), OpenSetDialog1.FilterIndex});
    }
    open_set(std::move(photos));
}

// The new set takes over only once its first photo is decoded: a photo that fails leaves the
// set, its frames and the photo on screen as they were, and gives Open's report.
void TForm1::open_set(std::vector<picture_set::Photo> photos) {
    const window_helpers::BusyCursor busy;
    std::optional<SetBrowser::Decoded> first = browser_.open(std::move(photos));
    if (!first) return;
    update_set_state();
    InitShowArea();
    show_decoded(std::move(*first));
}

void TForm1::NextPhoto1Click() { move_in_set(true); }
void TForm1::PreviousPhoto1Click() { move_in_set(false); }

void TForm1::move_in_set(bool forward) {
    keep_shown_frame();
    if (!browser_.move(forward)) return;
    update_set_state();
    show_current_photo();
}

// The set's current photo goes on screen as Open shows a photo: the workspace is reset, the
// photo decoded (or taken from the read-ahead), fitted and framed. While the window waits for
// the decode it keeps painting; a failure is reported as Open reports it and the photo shown
// before stays.
void TForm1::show_current_photo() {
    const window_helpers::BusyCursor busy;
    InitShowArea();
    std::optional<SetBrowser::Decoded> decoded = browser_.decode_current();
    if (decoded) show_decoded(std::move(*decoded));
}

// Puts the set's current photo, just decoded, on screen with its kept frame or its start frame.
void TForm1::show_decoded(SetBrowser::Decoded decoded) {
    const int width = decoded.picture.width();
    const int height = decoded.picture.height();
    ui.Image3->set_picture(std::move(decoded.picture), std::move(decoded.colour));
    shown_subject_ = std::move(decoded.subject);
    WorkspaceState.PictureLoaded = true;
    WorkspaceState.PictureHeight = height;
    WorkspaceState.PictureWidth = width;
    Set_Show_Image(WorkspaceState.PictureWidth, WorkspaceState.PictureHeight);
    set_zoom_max(ZoomOut_Max());
    const std::size_t index = browser_.set().current();
    const std::optional<Frame> kept =
        browser_.set().kept_frame(index, picture_set::target_of(device_targets::current_profile()));
    if (kept) {
        show_frame(*kept);
    } else if (start_rule() == picture_set::StartRule::Subject) {
        show_on_subject(picture_set::start_frame({width, height}, device_targets::current_profile(),
                                                 picture_set::StartRule::Subject, shown_subject_.get()));
    } else if (start_rule() == picture_set::StartRule::Centred) {
        show_frame(picture_set::start_frame({width, height}, device_targets::current_profile(),
                                            picture_set::StartRule::Centred));
    } else {
        Crop1Click();
    }
    Image_Crop_And_Paste();
    browser_.showing_current();
    describe_for_reader();  // the photo on screen now belongs to its place: its name for a reader
}

// Puts the zoom bar and the crop frame where a frame says, as the user would have left them.
void TForm1::show_frame(const Frame& frame) {
    const picture_set::FrameGeometry laid = lay(frame);
    WorkspaceState.FrameShown = false;
    ui.ScrollBar1->SetPosition(laid.steps);  // the crop and the frame's size follow, nothing renders
    Crop1Click();
    ui.Shape1->move(laid.frame_left, laid.frame_top);
}

// The photo on screen keeps its frame for the current target when the user moves on.
void TForm1::keep_shown_frame() {
    if (const std::optional<Frame> frame = live_frame()) {
        browser_.keep_shown_frame(picture_set::target_of(device_targets::current_profile()), *frame);
    }
}

// The frame on screen, when it belongs to the set's current photo.
std::optional<Frame> TForm1::live_frame() const {
    const std::optional<std::size_t> shown = browser_.shown();
    if (!shown || *shown != browser_.set().current() || !WorkspaceState.FrameShown) return std::nullopt;
    return frame_on_screen();
}

picture_set::StartRule TForm1::start_rule() const {
    if (ui.StartOnSubject1->isChecked()) return picture_set::StartRule::Subject;
    return ui.StartCentred1->isChecked() ? picture_set::StartRule::Centred : picture_set::StartRule::Corner;
}

// A frame placed on the subject shows as a drag would leave it: the status bar gives its crop's
// corner (the caller renders).
void TForm1::show_on_subject(const Frame& frame) {
    show_frame(frame);
    const QPoint corner = crop_corner();
    Update_Status_Bar_Info(corner.x(), corner.y());
}

// Device > Frame Subject: the frame goes onto the photo's subject at the size it has. The
// subject was found with the decode when Start on Subject was checked; else it is found now.
void TForm1::FrameSubject1Click() {
    if (!WorkspaceState.PictureLoaded || !WorkspaceState.FrameShown) return;
    const graphics::Size size{WorkspaceState.PictureWidth, WorkspaceState.PictureHeight};
    if (!shown_subject_) {
        const window_helpers::BusyCursor busy;
        shown_subject_ = std::make_shared<const subject::Subject>(
            subject::find_subject(ui.Image3->picture(), subject::detector_faces()));
    }
    show_on_subject(picture_set::subject_frame(size, device_targets::current_profile(), *shown_subject_,
                                               ui.ScrollBar1->Position()));
    Image_Crop_And_Paste();
}

// The caption and the set's commands follow the set at once, not only at the next idle update:
// a key pressed before the loop idles must find Next and Previous as the set now is.
void TForm1::update_set_state() {
    const picture_set::PictureSet& set = browser_.set();
    ui.SaveSet1->setEnabled(!set.empty());
    ui.NextPhoto1->setEnabled(set.can_go_next());
    ui.PreviousPhoto1->setEnabled(set.can_go_previous());
    std::string name;
    if (!set.empty()) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(set.photo(set.current()).path));
        name = QFileInfo(path).fileName().toStdString();
    }
    setWindowTitle(QString::fromStdString(picture_set::caption(name, set.current(), set.size())));
}

// File > Save Set: every photo at the current target, each with the crop the window renders for
// it. The crops are values, so the engine may ask for them from any thread.
std::vector<set_saving::PhotoToSave> TForm1::photos_to_save() {
    const picture_set::PictureSet& set = browser_.set();
    const DeviceProfile profile = device_targets::current_profile();
    const picture_set::Target target = picture_set::target_of(profile);
    const picture_set::StartRule rule = start_rule();
    const std::optional<Frame> live = live_frame();
    std::vector<set_saving::PhotoToSave> photos;
    photos.reserve(set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        const std::optional<Frame> frame = live && i == browser_.shown() ? live : set.kept_frame(i, target);
        const picture_set::Photo& photo = set.photo(i);
        photos.push_back({photo.path, photo.filter_index, [frame, profile, rule](graphics::Size picture) {
                              return picture_set::crop_for(frame, picture, profile, rule);
                          }});
        if (!frame && rule == picture_set::StartRule::Subject) {
            photos.back().crop_on_subject = [profile](graphics::Size picture, const subject::Subject& found) {
                return picture_set::crop_for(std::nullopt, picture, profile, picture_set::StartRule::Subject, &found);
            };
        }
    }
    return photos;
}

set_saving::SetTarget TForm1::set_target() const {
    const DeviceProfile& profile = device_targets::current_profile();
    return {profile.OutputWidth, profile.OutputHeight, ui.SmoothScaling1->isChecked()};
}

void TForm1::SaveSet1Click() {
    if (browser_.set().empty()) return;
    const std::vector<set_saving::PhotoToSave> photos = photos_to_save();
    set_saving::save_set(this, photos, set_target());
    take_keyboard();
}

void TForm1::InitShowArea() {
    WorkspaceState.FrameShown = false;
    ui.Shape1->setVisible(false);
    ui.Shape1->move(0, 0);
    ui.Image3->setGeometry(0, 0, workspace::kPreviewAreaWidth, workspace::kPreviewAreaHeight);
    ui.ScrollBar1->SetPosition(kStartZoomPosition);
    InitFrame();
    describe_for_reader();
}

float TForm1::Get_Scale(int numerator, int denominator) const { return workspace::scale_of(numerator, denominator); }

void TForm1::Set_Show_Image(int width, int height) {
    const workspace::ViewFit fit = workspace::fit_picture(width, height);
    // The longer side fills the preview area and sets the scale (the view above follows it).
    WorkspaceState.Scale = width < height ? Get_Scale(height, workspace::kPreviewAreaHeight)
                                          : Get_Scale(width, workspace::kPreviewAreaWidth);
    ui.Image3->setGeometry(fit.left, fit.top, fit.width, fit.height);
}

// ---- The crop frame --------------------------------------------------------------------------

void TForm1::InitFrame() {
    WorkspaceState.CropWidth = device_targets::current_profile().InitialCropWidth();
    WorkspaceState.CropHeight = device_targets::current_profile().InitialCropHeight();
}

int TForm1::ZoomOut_Max() const {
    return device_profiles::zoom_out_max(device_targets::current_profile(), WorkspaceState.PictureWidth,
                                         WorkspaceState.PictureHeight);
}

// Sets the zoom bar's maximum, then keeps bar and crop in agreement: the bar stands at ten
// steps, or at the maximum where that is lower, and the crop is that many steps.
void TForm1::set_zoom_max(int max) {
    ui.ScrollBar1->SetMax(max);
    ui.ScrollBar1->SetPosition(device_profiles::restart_steps(max));
    if (!WorkspaceState.PictureLoaded) return;
    const int steps = ui.ScrollBar1->Position();
    const int width = device_profiles::crop_width_at(device_targets::current_profile(), steps);
    const int height = device_profiles::crop_height_at(device_targets::current_profile(), steps);
    if (width != WorkspaceState.CropWidth || height != WorkspaceState.CropHeight) {
        WorkspaceState.CropWidth = width;
        WorkspaceState.CropHeight = height;
        size_frame_to_crop();
    }
}

void TForm1::size_frame_to_crop() {
    const picture_set::FrameGeometry laid = lay(frame_on_screen());
    ui.Shape1->resize(laid.frame_width, laid.frame_height);
}

void TForm1::Crop1Click() {
    if (!WorkspaceState.PictureLoaded || WorkspaceState.FrameShown) return;
    ui.Shape1->setVisible(true);
    ui.Shape1->move(ui.Image3->pos());
    size_frame_to_crop();
    WorkspaceState.FrameShown = true;
}

void TForm1::ScrollBar1Change() {
    if (!WorkspaceState.PictureLoaded) return;
    const int position = ui.ScrollBar1->Position();
    const int width = device_profiles::crop_width_at(device_targets::current_profile(), position);
    const int height = device_profiles::crop_height_at(device_targets::current_profile(), position);
    if (height > WorkspaceState.PictureHeight || width > WorkspaceState.PictureWidth) return;
    WorkspaceState.CropHeight = height;
    WorkspaceState.CropWidth = width;
    size_frame_to_crop();  // grows or shrinks from its top-left corner
    // A frame grown past the view's right or bottom edge goes back where the next drag move
    // would put it, so that it always marks the crop that is rendered.
    const QRect view = ui.Image3->geometry();
    const QRect frame = ui.Shape1->geometry();
    if (WorkspaceState.FrameShown && (frame.right() > view.right() || frame.bottom() > view.bottom())) {
        Set_Rect_Frame_Position(WorkspaceState.DownX, WorkspaceState.DownY);
    }
    if (WorkspaceState.FrameShown) Image_Crop_And_Paste();
    describe_for_reader();
}

void TForm1::Shape1MouseDown(Qt::MouseButton, int X, int Y) {
    WorkspaceState.MouseIsDown = true;
    WorkspaceState.DownX = X;
    WorkspaceState.DownY = Y;
}

void TForm1::Shape1MouseUp(Qt::MouseButton, int, int) {
    const bool was_dragging = WorkspaceState.MouseIsDown;
    WorkspaceState.MouseIsDown = false;
    // The drag rendered what keeps it fluid (nearest pixel; the preview's size for a custom
    // target): what stays, and is saved, is the full render.
    const bool smooth_due = was_dragging && WorkspaceState.FrameShown && ui.SmoothScaling1->isChecked();
    if (full_render_due_ || smooth_due) Image_Crop_And_Paste();
}

void TForm1::Shape1MouseMove(int X, int Y) {
    if (!WorkspaceState.MouseIsDown) return;
    Set_Rect_Frame_Position(X, Y);
    if (WorkspaceState.DeviceMode == device_profiles::kCustomDeviceMode) {
        render_drag_preview();
    } else {
        Image_Crop_And_Paste();
    }
    const QPoint corner = crop_corner();
    Update_Status_Bar_Info(corner.x(), corner.y());
}

// A move from the keyboard is a drag of the frame by that many view pixels: the drag's own
// handlers run, so the clamping, the status bar and the wallpaper are the drag's.
void TForm1::drag_frame_by(QPoint distance) {
    if (!WorkspaceState.FrameShown || WorkspaceState.MouseIsDown || browser_.waiting()) return;
    Shape1MouseDown(Qt::NoButton, 0, 0);
    try {
        Shape1MouseMove(distance.x(), distance.y());
    } catch (...) {
        WorkspaceState.MouseIsDown = false;  // the move failed: no drag stays under way
        throw;
    }
    Shape1MouseUp(Qt::NoButton, distance.x(), distance.y());
}

// Zooming in (positive steps) is what the zoom bar's left arrow does, a smaller frame;
// zooming out is its right arrow.
void TForm1::step_zoom(int steps) {
    const auto arrow = steps > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < std::abs(steps); ++i) ui.ScrollBar1->triggerAction(arrow);
}

// X, Y: the pointer in frame pixels; the frame keeps the grip point under it within the view.
void TForm1::Set_Rect_Frame_Position(int X, int Y) {
    const QRect view = ui.Image3->geometry();
    QWidget& frame = *ui.Shape1;
    const int left =
        workspace::place_frame(frame.x() + (X - WorkspaceState.DownX), view.x(), view.width(), frame.width());
    const int top =
        workspace::place_frame(frame.y() + (Y - WorkspaceState.DownY), view.y(), view.height(), frame.height());
    frame.move(left, top);
}

void TForm1::Update_Status_Bar_Info(int x, int y) {
    ui.StatusBar1->set_panel_text(0, QStringLiteral("X=%1").arg(x));
    ui.StatusBar1->set_panel_text(1, QStringLiteral("Y=%1").arg(y));
}

// The frame as the user sees it: its offset from the picture view (view pixels) and the zoom.
Frame TForm1::frame_on_screen() const {
    const QPoint offset = ui.Shape1->pos() - ui.Image3->pos();
    return {offset.x(), offset.y(), ui.ScrollBar1->Position()};
}

// A frame laid on the picture on screen at the current target: the one geometry the window
// and Save Set share.
picture_set::FrameGeometry TForm1::lay(const Frame& frame) const {
    return picture_set::lay_frame(frame, {WorkspaceState.PictureWidth, WorkspaceState.PictureHeight},
                                  device_targets::current_profile());
}

// The crop under the frame on screen (picture pixels).
graphics::SourceRect TForm1::crop_on_screen() const { return lay(frame_on_screen()).crop; }

// The crop's top-left corner in picture pixels.
QPoint TForm1::crop_corner() const {
    const graphics::SourceRect crop = crop_on_screen();
    return {crop.left, crop.top};
}

// ---- Rendering the wallpaper -----------------------------------------------------------------

// The wallpaper is rendered into the preview's own buffer, kept between renders, so a drag
// move allocates nothing.
void TForm1::Image_Crop_And_Paste() {
    const DeviceProfile& profile = device_targets::current_profile();
    const graphics::SourceRect crop = crop_on_screen();
    graphics::Bitmap& wallpaper = ui.Image2->picture_buffer();
    if (full_render_due_) {
        std::swap(wallpaper, drag_wallpaper_);  // the full-size buffer back
        drag_wallpaper_ = graphics::Bitmap();   // the drag's small one goes until the next drag
    }
    full_render_due_ = false;
    picture_files::render_wallpaper(wallpaper, ui.Image3->picture(), crop, profile.OutputWidth, profile.OutputHeight,
                                    renders_smooth(), ui.Image3->colour_transform());
    ui.Image2->picture_changed();
    describe_for_reader();
}

// Smooth scaling, when chosen, everywhere but during a drag, where every move renders.
bool TForm1::renders_smooth() const { return ui.SmoothScaling1->isChecked() && !WorkspaceState.MouseIsDown; }

// The menu item has already changed its check mark; the wallpaper follows it at once.
void TForm1::SmoothScaling1Click() {
    if (WorkspaceState.PictureLoaded) Image_Crop_And_Paste();
}

// A drag over a custom target, which may be many times the preview's size, shows the crop
// rendered straight at the preview's size; the full render follows on the release, and
// before any save. The full-size buffer waits aside meanwhile.
void TForm1::render_drag_preview() {
    graphics::Bitmap& wallpaper = ui.Image2->picture_buffer();
    if (!full_render_due_) std::swap(wallpaper, drag_wallpaper_);
    full_render_due_ = true;
    picture_files::render_wallpaper(wallpaper, ui.Image3->picture(), crop_on_screen(), ui.Image2->width(),
                                    ui.Image2->height(), false, ui.Image3->colour_transform());
    ui.Image2->picture_changed();
    describe_for_reader();
}

// What a screen reader is told of the photo, the frame, the zoom and the target.
void TForm1::describe_for_reader() {
    reader_texts::Workspace workspace;
    if (const std::optional<std::size_t> shown = browser_.shown()) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(browser_.set().photo(*shown).path));
        workspace.photo_file = QFileInfo(path).fileName();
    }
    workspace.picture = {WorkspaceState.PictureWidth, WorkspaceState.PictureHeight};
    workspace.frame_shown = WorkspaceState.FrameShown;
    workspace.crop_corner = crop_corner();
    workspace.crop = {WorkspaceState.CropWidth, WorkspaceState.CropHeight};
    workspace.zoom_position = ui.ScrollBar1->Position();
    workspace.zoom_max = ui.ScrollBar1->Max();
    workspace.device_mode = WorkspaceState.DeviceMode;
    workspace.portrait = WorkspaceState.Portrait;
    workspace.output = {device_targets::current_profile().OutputWidth, device_targets::current_profile().OutputHeight};
    reader_texts::describe(ui, workspace);
}

// ---- Saving ----------------------------------------------------------------------------------

QString TForm1::CheckExtnedFileName(const QString& FileName, int FilterIndex) {
    const picture_files::SaveChoice choice = picture_files::save_choice(FilterIndex);
    if (choice.type == nullptr) return FileName;
    const QString extension = QLatin1Char('.') + QString::fromLatin1(choice.extension.data(),
                                                                     static_cast<qsizetype>(choice.extension.size()));
    if (FileName.endsWith(extension, Qt::CaseSensitive)) return FileName;
    return FileName + extension;
}

void TForm1::Save1Click() {
    const bool confirmed = SavePictureDialog1.Execute();
    take_keyboard();
    if (!confirmed) return;
    const window_helpers::BusyCursor busy;
    const int filter_index = SavePictureDialog1.FilterIndex;
    const picture_files::SaveChoice choice = picture_files::save_choice(filter_index);
    if (choice.type == nullptr) return;

    SavePictureDialog1.FileName = CheckExtnedFileName(SavePictureDialog1.FileName, filter_index);
    if (full_render_due_) Image_Crop_And_Paste();
    const graphics::Bitmap& wallpaper = ui.Image2->picture();
    graphics::write_file_atomically(window_helpers::native_path(SavePictureDialog1.FileName),
                                    choice.type->encode(wallpaper));
}

void TForm1::UpdateActions() { ui.Save1->setEnabled(!ui.Image2->picture().empty()); }

// ---- Starting the crop again -----------------------------------------------------------------

// The crop starts again: ten zoom steps (within what the picture allows) at the view's corner.
// In a set, a photo that already has a frame for the new target takes it back.
void TForm1::restart_crop() {
    InitFrame();
    ui.ScrollBar1->SetPosition(kStartZoomPosition);
    set_zoom_max(ZoomOut_Max());
    WorkspaceState.FrameShown = false;
    const std::optional<std::size_t> shown = browser_.shown();
    const std::optional<Frame> kept =
        shown && browser_.set().size() > 1
            ? browser_.set().kept_frame(*shown, picture_set::target_of(device_targets::current_profile()))
            : std::nullopt;
    if (kept) {
        show_frame(*kept);
    } else {
        Crop1Click();
    }
    Image_Crop_And_Paste();
}
