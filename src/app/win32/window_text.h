#pragma once
// A window's text, whole, as bytes in the ANSI code page.

#include <windows.h>

#include "base/text.h"

namespace tessvar::win32 {

// The text of `window`, however long; empty for no window. Any thread (another thread's window
// answers a sent WM_GETTEXT).
Text windowText(HWND window);

}  // namespace tessvar::win32
