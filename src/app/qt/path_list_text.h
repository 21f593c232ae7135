#pragma once
// The PathListText of a drop: one path alone, several each followed by CR LF.

#include <QList>
#include <QString>
#include <QUrl>
#include <vector>

#include "app/common/path_list_text.h"
#include "base/text.h"

namespace tessvar::qt {

// The local file paths among `urls`, in their order, as core texts with the platform's
// separators; other URLs are left out. Any thread.
std::vector<Text> localPaths(const QList<QUrl>& urls);

// One local path of Qt as a core text with the platform's separators. Any thread.
Text localPathText(const QString& path);

}  // namespace tessvar::qt
