#pragma once
// What every thread that makes the program's windows needs first.

namespace tessvar::win32 {

// OLE (drag and drop, the clipboard, the open dialog) and the common controls the windows use.
// Once, on the GUI thread, before any window is made.
void initialiseWindowing();

}  // namespace tessvar::win32
