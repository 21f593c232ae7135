/*
 * Recovers a path's bytes on disk from the text Qt shows for it. The direct encoding is tried
 * first, and if it names nothing the path is walked from the root, listing a folder only where a
 * component's own encoding is not found.
 */
#include "app/qt/raw_path.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace tessvar::qt {
namespace {

namespace fs = std::filesystem;

bool entryExists(const fs::path& path) {
  std::error_code error;
  // The link itself is examined, so a symbolic link with a missing target still counts as an
  // entry.
  return fs::exists(fs::symlink_status(path, error));
}

// The one entry of `folder` whose name Qt shows as `shown`, or nothing.
std::optional<fs::path> entryShownAs(const fs::path& folder, const QString& shown) {
  std::optional<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string raw = it->path().filename().string();
    if (QFile::decodeName(QByteArray(raw.data(), static_cast<qsizetype>(raw.size()))) != shown)
      continue;
    if (found) return std::nullopt;  // two names look alike: neither can be chosen for sure
    found = it->path();
  }
  return found;
}

}  // namespace

std::optional<Text> rawPathFor(const QString& shown) {
  const QString clean = QDir::cleanPath(shown);
  const QByteArray direct = QFile::encodeName(clean);
  const fs::path directPath(direct.toStdString());
  if (entryExists(directPath)) return directPath.string();
  // The walk starts at the root, so a relative path cannot be resolved by it.
  if (!directPath.is_absolute()) return std::nullopt;

  fs::path walked("/");
  for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    const fs::path next = walked / QFile::encodeName(part).toStdString();
    if (entryExists(next)) {
      walked = next;
      continue;
    }
    // A name with the lone byte E9 is shown with a replacement mark, whose encoding matches no
    // entry, so the listing finds the real name.
    const std::optional<fs::path> entry = entryShownAs(walked, part);
    if (!entry) return std::nullopt;
    walked = *entry;
  }
  return walked.string();
}

}  // namespace tessvar::qt
