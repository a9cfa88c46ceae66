// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>
#include <optional>

namespace forms {

// The file a drag from a file manager carries: its first URL when that is a local file.
// Anything else (a web address, text, no URL at all) gives nothing, and the drop is refused.
[[nodiscard]] std::optional<QString> dropped_file(const QMimeData& data);

// Every local file a drag carries, in its order, when its first URL is a local file (as
// dropped_file takes it); other URLs among them are left out. Empty: the drop is refused.
[[nodiscard]] QStringList dropped_files(const QMimeData& data);

}  // namespace forms
