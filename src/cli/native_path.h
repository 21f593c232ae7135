#pragma once
// Paths between the program's texts (system code page) and std::filesystem, whose narrow
// strings are not the ANSI code page on Windows.

#include <filesystem>

#include "base/text.h"

namespace tessvar::cli {

// `text` as a filesystem path. Any thread.
std::filesystem::path toNativePath(const Text& text);

// `path` as a text in the system code page. Any thread.
Text fromNativePath(const std::filesystem::path& path);

}  // namespace tessvar::cli
