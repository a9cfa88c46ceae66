// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/access_keys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cctype>
#include <set>

namespace forms {

// The set of taken keys spans every caption of the call, so a key used by an earlier caption is
// passed over. For example, {"File", "Find"} gives "&File", then 'f' is taken, so "Find" gets its
// 'i' and becomes "F&ind".
std::vector<std::string> assign_access_keys(const std::vector<std::string>& captions) {
    std::set<char> taken;
    std::vector<std::string> result;
    result.reserve(captions.size());
    for (const std::string& caption : captions) {
        std::string marked = caption;
        for (std::size_t i = 0; i < caption.size(); ++i) {
            const auto c = static_cast<unsigned char>(caption[i]);
            // Bytes of 0x80 and above are skipped, so no byte of a multibyte UTF-8 character is
            // ever marked; the cast to unsigned char keeps isalnum defined for such bytes.
            if (c >= 0x80 || !std::isalnum(c)) continue;
            // Lower-cased so that 'F' and 'f' count as the same key.
            const char key = static_cast<char>(std::tolower(c));
            if (taken.insert(key).second) {
                marked.insert(i, 1, '&');  // one char: GCC 12 misreads insert(pos, "&") under -Wrestrict
                break;
            }
        }
        result.push_back(std::move(marked));
    }
    return result;
}

namespace {
void assign_level(const QList<QAction*>& actions) {
    std::vector<std::string> captions;
    // Marks already in the captions are removed first, so each call assigns the keys afresh.
    for (QAction* action : actions) captions.push_back(action->text().remove('&').toStdString());
    const std::vector<std::string> marked = assign_access_keys(captions);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        actions[i]->setText(QString::fromStdString(marked[static_cast<std::size_t>(i)]));
        // Each submenu is a level of its own, with its own set of taken keys.
        if (QMenu* submenu = actions[i]->menu()) assign_level(submenu->actions());
    }
}
}  // namespace

void assign_access_keys(QMenuBar* menu_bar) { assign_level(menu_bar->actions()); }

}  // namespace forms
