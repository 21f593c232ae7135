/*
 * Keeps the local files of a URL list and turns Qt's forward slashes into native separators before
 * converting to Text.
 */
#include "app/qt/path_list_text.h"

#include <QDir>

#include "app/qt/qtext.h"

namespace tessvar::qt {

Text localPathText(const QString& path) { return toText(QDir::toNativeSeparators(path)); }

std::vector<Text> localPaths(const QList<QUrl>& urls) {
  std::vector<Text> paths;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) paths.push_back(localPathText(url.toLocalFile()));
  }
  return paths;
}

}  // namespace tessvar::qt
