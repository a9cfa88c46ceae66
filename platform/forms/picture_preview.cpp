// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/picture_preview.h"

#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/report.h"
#include "platform/graphics/colour/colour_profile.h"
#include "platform/graphics/core/errors.h"
#include "platform/graphics/core/pixel_ops.h"
#include "platform/graphics/formats/format_table.h"
#include "platform/graphics/formats/picture_loader.h"

namespace forms {

namespace {
constexpr QSize kImageBox{164, 164};

void delete_bitmap(void* bitmap) { delete static_cast<graphics::Bitmap*>(bitmap); }

// The picture reduced or enlarged to `size` as a pixmap that owns its pixels: the image hands
// the display copy to Qt, which frees it with the last image or pixmap sharing it (a pixmap
// made from an image of the same format may keep using the image's buffer). The copy's colours
// are converted to sRGB when the file carries a profile (read with the pixels), as the main
// window shows them.
QPixmap to_pixmap(const graphics::Bitmap& picture, QSize size, const std::vector<std::uint8_t>& icc_profile) {
    auto* display = new graphics::Bitmap(graphics::stretch_to_display(picture, size.width(), size.height()));
    graphics::convert_to_srgb(graphics::ColourTransform::to_srgb(icc_profile), *display);
    const QImage image(display->row(0), size.width(), size.height(), static_cast<qsizetype>(display->stride()),
                       QImage::Format_RGB32, delete_bitmap, display);
    return QPixmap::fromImage(image);
}
}  // namespace

QSize fit_inside(QSize picture, QSize box) {
    const graphics::Size fitted =
        graphics::fit_inside({picture.width(), picture.height()}, {box.width(), box.height()});
    return {fitted.width, fitted.height};
}

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(QStringLiteral("Picture:"), this);
    image_ = new QLabel(QStringLiteral("(None)"), this);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFixedSize(kImageBox);
    image_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    image_->installEventFilter(this);
    auto* button = new QToolButton(this);
    button->setText(QStringLiteral("Preview"));
    button->setToolTip(QStringLiteral("Preview"));
    button->setEnabled(false);
    connect(button, &QToolButton::clicked, this, &PicturePreview::open_full_view);
    preview_button_ = button;
    layout->addWidget(caption_);
    layout->addWidget(preview_button_, 0, Qt::AlignRight);
    layout->addWidget(image_);
    layout->addStretch();
}

void PicturePreview::show_file(const QString& path) {
    path_.clear();
    QPixmap thumbnail;
    QSize size;
    if (QFileInfo(path).isFile()) {
        try {
            const std::string file = path.toStdString();
            const graphics::DecodedPreview preview =
                graphics::open_preview_by_extension(file, {kImageBox.width(), kImageBox.height()});
            const graphics::Thumbnail& t = preview.thumbnail;
            if (!t.reduced.empty()) {
                size = {t.size.width, t.size.height};
                thumbnail = to_pixmap(t.reduced, fit_inside(size, kImageBox), preview.icc_profile);
                path_ = path;
            }
        } catch (const graphics::Error&) {
            // Not a readable picture: the pane just says so.
        }
    }
    preview_button_->setEnabled(has_picture());
    if (!has_picture()) {
        caption_->setText(QStringLiteral("Picture:"));
        image_->setPixmap(QPixmap());
        image_->setText(QStringLiteral("(None)"));
        return;
    }
    caption_->setText(QStringLiteral(" (%1x%2)").arg(size.width()).arg(size.height()));
    image_->setPixmap(thumbnail);
}

QString PicturePreview::caption() const { return caption_->text(); }

bool PicturePreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_ && event->type() == QEvent::MouseButtonDblClick && has_picture()) {
        open_full_view();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PicturePreview::open_full_view() {
    if (!has_picture()) return;
    // Only now the whole picture: selecting files only reads their thumbnails.
    QPixmap pixmap;
    try {
        const graphics::DecodedPicture opened = graphics::open_picture_by_extension(path_.toStdString());
        const graphics::Bitmap& picture = opened.picture;
        if (picture.empty()) return;
        pixmap = to_pixmap(picture, {picture.width(), picture.height()}, opened.icc_profile);
    } catch (const graphics::Error& e) {
        show_report(e.what());  // changed or gone since it was selected
        return;
    }
    QDialog view(this);  // a dialog closes on Esc
    view.setWindowTitle(caption_->text().trimmed());
    auto* layout = new QVBoxLayout(&view);
    auto* area = new QScrollArea(&view);
    auto* label = new QLabel;
    label->setPixmap(pixmap);
    area->setWidget(label);
    layout->addWidget(area);
    view.resize(std::min(pixmap.width() + 40, 1000), std::min(pixmap.height() + 40, 750));
    view.exec();
}

}  // namespace forms
