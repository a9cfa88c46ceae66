#pragma once

#include <QMimeData>
#include <QString>
#include <optional>

namespace forms {

// The file a drag from a file manager carries: its first URL when that is a local file.
// Anything else (a web address, text, no URL at all) gives nothing, and the drop is refused.
[[nodiscard]] std::optional<QString> dropped_file(const QMimeData& data);

}  // namespace forms
