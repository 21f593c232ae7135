#include "app/common/path_parts.h"

#include "base/code_page.h"

namespace tessvar {
namespace {

bool isSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

// The position of the last separator that is a character of its own (a double-byte
// character's trail byte may be a backslash), or npos.
std::size_t lastSeparator(const Text& path) {
  const CodePage& codePage = CodePage::system();
  std::size_t last = Text::npos;
  for (std::size_t pos = 0; pos < path.size(); pos += codePage.charLength(path, pos)) {
    if (isSeparator(path[pos])) last = pos;
  }
  return last;
}

}  // namespace

Text folderOfPath(const Text& path) {
  const std::size_t last = lastSeparator(path);
  if (last == Text::npos) return Text();
  // "/a" lies in "/", and "C:\a" in "C:\", not in "" or "C:".
  const bool root = last == 0 || (last == 2 && path[1] == ':');
  return path.substr(0, root ? last + 1 : last);
}

std::optional<Text> pathBelowFolder(const Text& path, const Text& folder) {
  if (folder.empty() || path.size() <= folder.size() || !path.starts_with(folder)) {
    return std::nullopt;
  }
  // The same leading bytes split into the same characters, so folder.size() is a boundary.
  if (lastSeparator(folder) + 1 == folder.size()) return path.substr(folder.size());
  if (!isSeparator(path[folder.size()]) || path.size() == folder.size() + 1) return std::nullopt;
  return path.substr(folder.size() + 1);
}

}  // namespace tessvar
