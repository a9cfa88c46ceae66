#pragma once

#include <QMainWindow>
#include <cstdint>
#include <memory>

#include "main_window/custom_size_dialog.h"
#include "platform/forms/picture_dialog.h"
#include "platform/graphics/bitmap.h"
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

// The device pictures, read once at start-up (the working directory's copies win).
extern std::unique_ptr<graphics::Bitmap> SkinT5;
extern std::unique_ptr<graphics::Bitmap> SkinT5Rotated;
extern std::unique_ptr<graphics::Bitmap> SkinTreo650;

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
    CustomSizeDialog CustomSizeDialog1{this};

    // A custom target whose wallpaper has more pixels than this is refused as out of
    // resources (tests lower it to stand for a failing allocation).
    static inline std::int64_t WallpaperPixelLimit = graphics::kMaxPixels;

    // Handlers, as the controls and menu items call them.
    void Open1Click();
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

    // Opens a picture named from outside (the command line, a drop) as File > Open would, with
    // the filter its extension suits.
    void open_file(const QString& file_name);

    // The main window's outer size: its frame's where a window manager gives it one.
    void set_outer_size(int width, int height);
    [[nodiscard]] QSize outer_size() const;

signals:
    // A picture named from outside: open_file runs on it once the event loop gets to it.
    void file_to_open(const QString& file_name);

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
    [[nodiscard]] QPoint crop_corner() const;
    [[nodiscard]] bool renders_smooth() const;
    void connect_handlers();
    void run_guarded(void (TForm1::*handler)());
    void take_keyboard();

    // The wallpaper preview holds a reduced render of a drag: the full one is still due.
    bool full_render_due_ = false;
    // During such a drag, the full-size wallpaper buffer; otherwise empty.
    graphics::Bitmap drag_wallpaper_;
};

extern TForm1* Form1;
