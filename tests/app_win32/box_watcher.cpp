/*
 * Polls the process's top-level windows on a thread of its own until a message box appears,
 * records what it shows and then presses OK. Both result() and the destructor join that thread, so
 * seen_ is read only after the writing is done.
 */
#include "app_win32/box_watcher.h"

#include "app/win32/window_text.h"

namespace tessvar::win32::testing {
namespace {

// Stores the match through `found`; FALSE ends the enumeration there. #32770 is the system's class
// for dialogs, message boxes included.
BOOL CALLBACK findBox(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
      std::string(className) == "#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// thread_ is declared after seen_, so seen_ exists before watch() can write to it.
BoxWatcher::BoxWatcher(DWORD timeoutMs) : thread_([this, timeoutMs] { watch(timeoutMs); }) {}

BoxWatcher::~BoxWatcher() {
  if (thread_.joinable()) thread_.join();
}

SeenBox BoxWatcher::result() {
  if (thread_.joinable()) thread_.join();
  return seen_;
}

void BoxWatcher::watch(DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < end) {
    HWND box = nullptr;
    EnumWindows(&findBox, reinterpret_cast<LPARAM>(&box));
    if (box != nullptr) {
      seen_.seen = true;
      seen_.title = windowText(box);
      seen_.text = windowText(GetDlgItem(box, 0xFFFF));  // the message's static control
      seen_.owner = GetWindow(box, GW_OWNER);
      GetWindowRect(box, &seen_.frame);
      GetWindowRect(GetDlgItem(box, IDOK), &seen_.okButton);
      // Posted last, since the box may vanish once OK is handled.
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return;
    }
    Sleep(20);
  }
}

}  // namespace tessvar::win32::testing
