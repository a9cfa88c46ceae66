// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/status_bar.h"

#include <QEvent>

#include "platform/forms/accessibility.h"

namespace forms {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    // The bar watches its parent's resizes so it can redock. Without a parent it never docks
    // itself.
    if (parent) parent->installEventFilter(this);
}

void StatusBar::set_panel_widths(const std::vector<int>& widths) {
    // The old panels are deleted and every caption is reset to empty, one per width, so the three
    // vectors stay the same length.
    for (QLabel* panel : panels_) delete panel;
    panels_.clear();
    captions_.assign(widths.size(), QString());
    widths_ = widths;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panel->setIndent(2);
        panel->show();
        panels_.push_back(panel);
    }
    lay_out_panels();
}

void StatusBar::set_panel_text(int panel, const QString& text) {
    // at() throws std::out_of_range for an index outside the panels. A negative index cast to
    // size_t is huge and throws too.
    panels_.at(static_cast<std::size_t>(panel))->setText(text);
    name_panel(static_cast<std::size_t>(panel));
}

void StatusBar::set_panel_caption(int panel, const QString& caption) {
    captions_.at(static_cast<std::size_t>(panel)) = caption;
    set_accessible_description(panels_.at(static_cast<std::size_t>(panel)), caption);
    name_panel(static_cast<std::size_t>(panel));
}

// Setting the name announces the change to a reader.
void StatusBar::name_panel(std::size_t panel) {
    QLabel& label = *panels_.at(panel);
    // The panel's text is its name; while it has none, its caption is used.
    set_accessible_name(&label, label.text().isEmpty() ? captions_.at(panel) : label.text());
}

QString StatusBar::panel_text(int panel) const { return panels_.at(static_cast<std::size_t>(panel))->text(); }

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lay_out_panels();
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    // The base result is returned so the parent still handles its own resize.
    if (watched == parent() && event->type() == QEvent::Resize) dock_to_parent_bottom();
    return QWidget::eventFilter(watched, event);
}

void StatusBar::dock_to_parent_bottom() {
    // The bar keeps its own height and spans the parent's full width at its bottom.
    if (auto* p = parentWidget()) setGeometry(0, p->height() - height(), p->width(), height());
}

void StatusBar::lay_out_panels() {
    int x = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const bool last = i + 1 == panels_.size();
        // Example: widths {100, 50} in a 400-pixel bar give the first panel x=0 and 100 wide, and
        // the last x=100 and max(300, 50)=300 wide. If the bar is narrower than the widths, the
        // last panel keeps its own width and runs past the edge.
        const int w = last ? std::max(width() - x, widths_[i]) : widths_[i];
        // Panels other than the last lose 2 pixels to leave a gap before the next. Starting at y=2
        // leaves a 2-pixel top margin.
        panels_[i]->setGeometry(x, 2, w - (last ? 0 : 2), height() - 2);
        x += w;
    }
}

}  // namespace forms
