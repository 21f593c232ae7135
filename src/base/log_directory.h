#pragma once
// The folder the log files of the desktop programs go to.

#include "base/text.h"

namespace tessvar {

// `programFolder` when a new file can be made there (a portable copy, a build tree), else
// `documentsFolder` when that takes one (an installed program, whose folder only the
// administrator may write), else `programFolder`, whose failure the save then reports. Any thread.
Text logDirectoryFor(const Text& programFolder, const Text& documentsFolder);

// logDirectoryFor this program's folder and the user's documents folder. Any thread.
Text logDirectory();

}  // namespace tessvar
