// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "main_window/custom_size_dialog.h"
#include "main_window/picture_set.h"
#include "main_window/set_browser.h"
#include "main_window/set_saving.h"
#include "platform/forms/picture_dialog.h"
#include "platform/graphics/core/bitmap.h"
#include "subject/subject.h"
#include "ui_Unit1.h"

// The one record of state the main window's handlers share.
struct TWorkspaceState {
    float Scale = 0.0f;          // picture pixels per pixel of the picture view
    bool FrameShown = false;     // the crop frame is placed and shown; zoom changes render
    bool MouseIsDown = false;    // a drag of the crop frame is under way
    bool Portrait = true;        // T5/TX preview orientation
    bool PictureLoaded = false;  // a picture has been opened (never cleared again)
    std::int32_t DownX = 0;      // pointer inside the frame at the last press
    std::int32_t DownY = 0;
    std::uint8_t DeviceMode = 0;  // 0 T5/TX, 1 Treo 650 PDA Mode, 2 Treo 650 Phone Mode, 3 custom
    std::int32_t CropHeight = 0;  // crop size in picture pixels
    std::int32_t CropWidth = 0;
    std::int32_t PictureHeight = 0;
    std::int32_t PictureWidth = 0;
};

extern TWorkspaceState WorkspaceState;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and loads "t5.bmp", "t5_ro.bmp" and "Treo650.bmp" from the working
    // directory or, where it has none, from the installation's data folder; the first that
    // fails throws and nothing more is loaded.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    Ui::TForm1 ui;
    forms::PictureDialog OpenPictureDialog1{forms::PictureDialog::Kind::Open, this};
    forms::PictureDialog SavePictureDialog1{forms::PictureDialog::Kind::Save, this};
    forms::PictureDialog OpenSetDialog1{forms::PictureDialog::Kind::OpenSeveral, this};
    CustomSizeDialog CustomSizeDialog1{this};

    // A custom target whose wallpaper has more pixels than this is refused as out of
    // resources (tests lower it to stand for a failing allocation).
    static inline std::int64_t WallpaperPixelLimit = graphics::kMaxPixels;

    // Handlers, as the controls and menu items call them.
    void Open1Click();
    void OpenSet1Click();
    void SaveSet1Click();
    void NextPhoto1Click();
    void PreviousPhoto1Click();
    void Crop1Click();
    void Save1Click();
    void Shape1MouseMove(int X, int Y);
    void Shape1MouseUp(Qt::MouseButton Button, int X, int Y);
    void Shape1MouseDown(Qt::MouseButton Button, int X, int Y);
    void FormCreate();
    void ScrollBar1Change();
    void About1Click();
    void BitBtn1Click();
    void FormClose();
    void T5TX1Click();
    void N320x3201Click();
    void N3202401Click();
    void SmoothScaling1Click();
    void CustomSize1Click();
    void FrameSubject1Click();
    void Exit1Click();

    // Helpers of the handlers.
    void Set_Rect_Frame_Position(int X, int Y);
    [[nodiscard]] float Get_Scale(int numerator, int denominator) const;
    void Set_Show_Image(int width, int height);
    void InitShowArea();
    void Update_Status_Bar_Info(int x, int y);
    void Image_Crop_And_Paste();
    void InitFrame();
    [[nodiscard]] int ZoomOut_Max() const;
    [[nodiscard]] static QString CheckExtnedFileName(const QString& FileName, int FilterIndex);

    // The idle-time update: Save is enabled exactly while the wallpaper preview holds pixels.
    void UpdateActions();

    // Opens the files named from outside (the command line, a drop) as File > Open would, each
    // with the filter its extension suits, as a set in the order given (one file: a set of one).
    void open_files(const QStringList& file_names);

    // The set open now, and what Save Set writes of it: every photo with the crop the window
    // renders for it at the current target (its kept frame, or the frame it would start with).
    [[nodiscard]] const picture_set::PictureSet& photo_set() const { return browser_.set(); }
    [[nodiscard]] std::vector<set_saving::PhotoToSave> photos_to_save();
    [[nodiscard]] set_saving::SetTarget set_target() const;
    // A photo is being read ahead (or waited for).
    [[nodiscard]] bool reading_ahead() const { return browser_.reading_ahead(); }

    // The main window's outer size: its frame's where a window manager gives it one.
    void set_outer_size(int width, int height);
    [[nodiscard]] QSize outer_size() const;

signals:
    // Pictures named from outside: open_files runs on them once the event loop gets to it.
    void files_to_open(const QStringList& file_names);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void open_picture(const QString& file_name, int filter_index);
    void select_device(std::uint8_t device_mode);
    void select_custom(int width, int height);
    void render_drag_preview();
    void apply_arrangement();
    void restart_crop();
    void set_zoom_max(int max);
    void size_frame_to_crop();
    [[nodiscard]] picture_set::Frame frame_on_screen() const;
    [[nodiscard]] picture_set::FrameGeometry lay(const picture_set::Frame& frame) const;
    [[nodiscard]] graphics::SourceRect crop_on_screen() const;
    [[nodiscard]] QPoint crop_corner() const;
    [[nodiscard]] bool renders_smooth() const;
    void connect_handlers();
    void run_guarded(void (TForm1::*handler)());
    void take_keyboard();

    // Framing without a mouse (frame_keys.h), and what a screen reader is told (reader_texts.h).
    void add_frame_keys();
    void drag_frame_by(QPoint distance);
    void step_zoom(int steps);
    void describe_for_reader();

    // The set of photos and the photo on screen.
    void open_set(std::vector<picture_set::Photo> photos);
    void move_in_set(bool forward);
    void show_current_photo();
    void show_decoded(SetBrowser::Decoded decoded);
    void show_frame(const picture_set::Frame& frame);
    void keep_shown_frame();
    [[nodiscard]] std::optional<picture_set::Frame> live_frame() const;
    [[nodiscard]] picture_set::StartRule start_rule() const;
    void show_on_subject(const picture_set::Frame& frame);
    // The set's commands and the caption, whenever the set or the place in it changes.
    void update_set_state();

    // The wallpaper preview holds a reduced render of a drag: the full one is still due.
    bool full_render_due_ = false;
    // During such a drag, the full-size wallpaper buffer; otherwise empty.
    graphics::Bitmap drag_wallpaper_;

    // The set, the photo on screen and the decodes; refuses new requests while one is waited for.
    SetBrowser browser_;
    std::shared_ptr<const subject::Subject> shown_subject_;  // the shown photo's subject, once found
};

extern TForm1* Form1;
