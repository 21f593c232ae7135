#pragma once
// The open dialog 通用对话框1: one existing file, starting in the user's desktop folder.

#include <windows.h>

#include <optional>

#include "base/message_box.h"
#include "base/text.h"

namespace tessvar::win32 {

// The user's desktop folder from the shell, ending in "\"; empty when the shell gives none.
// GUI thread.
Text desktopFolder();

// Shows the open dialog modally over `owner`, starting in `folder`; the chosen file's full
// path, or nothing when cancelled or when the name has no path in the system code page (told
// in a box of `boxes`). GUI thread.
std::optional<Text> askForOneFile(HWND owner, const Text& folder, MessageBoxes& boxes);

}  // namespace tessvar::win32
