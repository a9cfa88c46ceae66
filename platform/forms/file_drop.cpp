// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/file_drop.h"

#include <QList>
#include <QUrl>

namespace forms {

// Only the first URL decides; a local file behind a web address is not looked at.
std::optional<QString> dropped_file(const QMimeData& data) {
    if (!data.hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return std::nullopt;
    return urls.front().toLocalFile();
}

QStringList dropped_files(const QMimeData& data) {
    QStringList files;
    // With URLs [file a, web x, file b] this gives [a, b]; with [web x, file a] it gives nothing,
    // because the first URL fails the check.
    if (!dropped_file(data)) return files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) files.push_back(url.toLocalFile());
    }
    return files;
}

}  // namespace forms
