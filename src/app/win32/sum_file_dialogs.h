#pragma once
// The dialogs that choose a sum file: one to verify, and where to save one in which layout.

#include <windows.h>

#include <optional>
#include <vector>

#include "app/common/fingerprint_tools.h"
#include "base/message_box.h"
#include "base/text.h"
#include "digest/digest_kind.h"

namespace tessvar::win32 {

// The open dialog for a sum file over `owner`: its full ANSI path, or nothing when cancelled
// or when the name has no path in the code page (told in a box of `boxes`). GUI thread.
std::optional<Text> askForSumFileToOpen(HWND owner, MessageBoxes& boxes);

// The save dialog over `owner`, one file type per kind of `kinds` (the first chosen at the
// start), asking before it replaces a file: the path, and the kind of the chosen type or of the
// offered layout whose extension the typed name has; nothing when cancelled. A name the code page
// lacks keeps '?' for those characters, which no file name holds, so the write fails and says so
// rather than writing to a look-alike. GUI thread.
std::optional<SumFileChoice> askForSumFileToSave(HWND owner, const std::vector<DigestKind>& kinds);

}  // namespace tessvar::win32
