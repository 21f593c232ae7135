/*
 * Joins a relative path to the current folder as plain text, leaving any ".." in place.
 */
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "app/common/path_parts.h"

namespace tessvar {

Text fullPathOf(const Text& path) {
  if (path.empty() || path.starts_with('/')) return path;
  std::vector<char> folder(4096);
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    // ERANGE means the buffer was too small, so 4096 bytes become 8192 and so on.
    if (errno != ERANGE) return path;
    folder.resize(folder.size() * 2);
  }
  const Text base(folder.data());
  return base.ends_with('/') ? base + path : base + "/" + path;
}

}  // namespace tessvar
