#pragma once
// The two process-wide texts of the scan: the next scan's input and the file being processed.

#include "base/text.h"

namespace tessvar {

// Replaces the input of the next scan. Any thread.
void setPendingPathList(const Text& pathList);
// A copy of the input of the next scan. Any thread.
Text pendingPathList();
// Replaces the path of the file being processed. Any thread.
void setCurrentFilePath(const Text& path);
// A copy of the path of the file being processed. Any thread.
Text currentFilePath();
// Empties both texts; registered as an exit clean-up. Any thread.
void releaseScanSlots();

}  // namespace tessvar
