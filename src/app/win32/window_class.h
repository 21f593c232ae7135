#pragma once
// Registering the program's own window classes.

#include <windows.h>

namespace tessvar::win32 {

// Registers the class `name` with `procedure`, the arrow cursor, the dialog colour and the
// icons (may be null) unless it is registered already. GUI thread.
void registerWindowClassOnce(HINSTANCE instance, const char* name, WNDPROC procedure,
                             HICON bigIcon = nullptr, HICON smallIcon = nullptr);

}  // namespace tessvar::win32
