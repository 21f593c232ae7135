#pragma once
// Where the file of a check record is looked for, and how its name is shown.

#include "base/text.h"
#include "formats/check_file.h"

namespace tessvar {

// The path to verify for `entry`: a listed name relative to `baseDir` (the current folder when
// empty); for the layouts that record a full path, that path when a file or folder is there,
// else the listed name. Any thread.
Text checkedPath(const CheckEntry& entry, const Text& baseDir);

// `name` as the result lines show it: a name holding a line feed is escaped and marked by a
// leading backslash, so that every result stays on one line. Any thread.
Text shownName(const Text& name);

}  // namespace tessvar
