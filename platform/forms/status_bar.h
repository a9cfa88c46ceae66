// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <vector>

namespace forms {

// A status bar of lowered, left-aligned text panels; the last panel takes the remaining width.
// It keeps itself docked along its parent's bottom edge. A reader hears each panel's text.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // One panel per width; the last width only matters as a minimum.
    void set_panel_widths(const std::vector<int>& widths);
    void set_panel_text(int panel, const QString& text);
    [[nodiscard]] QString panel_text(int panel) const;
    // What the panel shows, for a screen reader: its description, and its name while it has no
    // text (with text, the text is its name).
    void set_panel_caption(int panel, const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dock_to_parent_bottom();
    void lay_out_panels();

    std::vector<int> widths_;
    void name_panel(std::size_t panel);

    std::vector<QLabel*> panels_;
    std::vector<QString> captions_;
};

}  // namespace forms
