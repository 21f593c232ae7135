#pragma once
// A file's version text as the system's scripting file-system object tells it (Windows only).

#include <optional>

#include "base/text.h"

namespace tessvar {

// The object's version text for `path` (system code page), the empty text when it answers
// with none; nothing when the object, its method or its answer is not to be had, so that the
// caller can read the version itself. Any thread; nothing on one without COM initialised,
// and always nothing off Windows.
std::optional<Text> queryScriptingFileVersion(const Text& path);

}  // namespace tessvar
