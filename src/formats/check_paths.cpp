/*
 * Works out which path to verify for a check record and how a name is shown on one line. A
 * recorded full path is preferred if its attributes can be read; otherwise the listed name is
 * used, with no test that it exists. Both are joined to the base folder by the same rule.
 */
#include "formats/check_paths.h"

#include "base/code_page.h"
#include "formats/sum_names.h"
#include "scan/file_facts.h"

namespace tessvar {
namespace {

bool isAbsolutePath(const Text& path) {
#ifdef _WIN32
  return path.starts_with('\\') || path.starts_with('/') || (path.size() >= 2 && path[1] == ':');
#else
  return path.starts_with('/');
#endif
}

// True when the last character (not a trail byte of a double-byte one) is a separator.
bool endsWithSeparator(const Text& path) {
  // Steps by whole characters, since a trail byte can have the value of a backslash; a two-byte
  // last character then fails the length test.
  const CodePage& codePage = CodePage::system();
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < path.size(); pos += codePage.charLength(path, pos)) last = pos;
  if (path.empty() || path.size() - last != 1) return false;
  return path[last] == '/' || Text(1, path[last]) == pathSeparator();
}

Text underBase(const Text& baseDir, const Text& name) {
  if (baseDir.empty() || isAbsolutePath(name)) return name;
  return endsWithSeparator(baseDir) ? baseDir + name : baseDir + Text(pathSeparator()) + name;
}

}  // namespace

Text checkedPath(const CheckEntry& entry, const Text& baseDir) {
  if (recordsFullPath(entry.layout) && !entry.fullPath.empty()) {
    const Text full = underBase(baseDir, entry.fullPath);
    if (queryFileAttributes(full)) return full;
  }
  return underBase(baseDir, entry.name);
}

Text shownName(const Text& name) {
  if (name.find('\n') == Text::npos) return name;
  return "\\" + escapeSumName(name).text;
}

}  // namespace tessvar
