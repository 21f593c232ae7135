#pragma once
// The Enter key of a one-line edit box, which by itself only beeps.

#include <windows.h>

#include <functional>

namespace tessvar::win32 {

// Runs `onEnter` when Enter is pressed in `edit`, also inside a loop that runs
// IsDialogMessage; the key then neither beeps nor reaches the parent as a default button's
// click. Lasts as long as the edit box. GUI thread.
void callOnEnter(HWND edit, std::function<void()> onEnter);

}  // namespace tessvar::win32
