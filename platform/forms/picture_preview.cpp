#include "platform/forms/picture_preview.h"

#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/graphics/errors.h"
#include "platform/graphics/picture_loader.h"
#include "platform/graphics/pixel_ops.h"

namespace forms {

namespace {
constexpr QSize kImageBox{164, 164};

QPixmap to_pixmap(const graphics::Bitmap& picture, QSize size) {
    graphics::Bitmap display = graphics::stretch_to_display(picture, size.width(), size.height());
    QImage image(display.row(0), size.width(), size.height(), static_cast<qsizetype>(display.stride()),
                 QImage::Format_RGB32);
    return QPixmap::fromImage(image);  // deep copy: `display` dies here
}
}  // namespace

QSize fit_inside(QSize picture, QSize box) {
    if (picture.width() <= box.width() && picture.height() <= box.height()) return picture;
    QSize scaled = picture.scaled(box, Qt::KeepAspectRatio);
    return scaled.expandedTo(QSize(1, 1));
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
    picture_ = graphics::Bitmap();
    if (QFileInfo(path).isFile()) {
        try {
            picture_ = graphics::load_picture_by_extension(path.toStdString());
        } catch (const graphics::Error&) {
            // Not a readable picture: the pane just says so.
        }
    }
    preview_button_->setEnabled(!picture_.empty());
    if (picture_.empty()) {
        caption_->setText(QStringLiteral("Picture:"));
        image_->setPixmap(QPixmap());
        image_->setText(QStringLiteral("(None)"));
        return;
    }
    caption_->setText(QStringLiteral(" (%1x%2)").arg(picture_.width()).arg(picture_.height()));
    image_->setPixmap(to_pixmap(picture_, fit_inside({picture_.width(), picture_.height()}, kImageBox)));
}

QString PicturePreview::caption() const { return caption_->text(); }

bool PicturePreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_ && event->type() == QEvent::MouseButtonDblClick && !picture_.empty()) {
        open_full_view();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PicturePreview::open_full_view() {
    if (picture_.empty()) return;
    QDialog view(this);  // a dialog closes on Esc
    view.setWindowTitle(caption_->text().trimmed());
    auto* layout = new QVBoxLayout(&view);
    auto* area = new QScrollArea(&view);
    auto* label = new QLabel;
    label->setPixmap(to_pixmap(picture_, {picture_.width(), picture_.height()}));
    area->setWidget(label);
    layout->addWidget(area);
    view.resize(std::min(picture_.width() + 40, 1000), std::min(picture_.height() + 40, 750));
    view.exec();
}

}  // namespace forms
