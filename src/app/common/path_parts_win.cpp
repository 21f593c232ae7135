/*
 * Lets GetFullPathNameA resolve the path, growing the buffer until the result fits.
 */
#include <windows.h>

#include <vector>

#include "app/common/path_parts.h"

namespace tessvar {

Text fullPathOf(const Text& path) {
  if (path.empty()) return path;
  std::vector<char> full(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return path;
    // On success the length excludes the terminating null; otherwise it is the size needed.
    if (length < full.size()) return Text(full.data(), length);
    full.resize(length + 1);
  }
}

}  // namespace tessvar
