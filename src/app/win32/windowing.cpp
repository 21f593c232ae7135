/*
 * Starts OLE on the calling thread, then registers the common control classes.
 */
#include "app/win32/windowing.h"

#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>
#include <ole2.h>

namespace tessvar::win32 {

void initialiseWindowing() {
  // OleInitialize, not plain CoInitialize, because drag and drop and the clipboard need OLE's own
  // start on this thread.
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                    ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
}

}  // namespace tessvar::win32
