#include "cli/native_path.h"

namespace tessvar::cli {

// POSIX paths are bytes on both sides.
std::filesystem::path toNativePath(const Text& text) { return std::filesystem::path(text); }

Text fromNativePath(const std::filesystem::path& path) { return path.string(); }

}  // namespace tessvar::cli
