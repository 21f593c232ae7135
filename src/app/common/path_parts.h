#pragma once
// The folder part of a path, and a path's name below a folder, in the system code page.

#include <optional>

#include "base/text.h"

namespace tessvar {

// The folder that holds `path`: all before its last separator ("/", and "\" on Windows), the
// root itself for a file at the root; empty when `path` has no separator. Any thread.
Text folderOfPath(const Text& path);

// `path` relative to `folder` when it lies beneath it (compared byte for byte); nothing
// otherwise. Any thread.
std::optional<Text> pathBelowFolder(const Text& path, const Text& folder);

// `path` as a full path: a relative one is taken against the current folder; as it is when that
// cannot be had. Any thread (the current folder is the process's).
Text fullPathOf(const Text& path);

}  // namespace tessvar
