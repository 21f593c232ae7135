#include "app/win32/enter_key.h"

#include <commctrl.h>

namespace tessvar::win32 {
namespace {

constexpr UINT_PTR kEnterKeyId = 1;

bool isEnter(const MSG* message) {
  return message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_RETURN;
}

LRESULT CALLBACK enterKeyProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data) {
  auto* onEnter = reinterpret_cast<std::function<void()>*>(data);
  switch (message) {
    case WM_GETDLGCODE:
      // IsDialogMessage asks first: the box takes Enter itself instead of the dialog's default.
      if (isEnter(reinterpret_cast<const MSG*>(lParam))) {
        return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTMESSAGE;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        // A copy: the command may reach this box again (a new text, a message box's loop).
        const std::function<void()> call = *onEnter;
        call();
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == '\n') return 0;  // the beep of a one-line box
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, &enterKeyProcedure, kEnterKeyId);
      delete onEnter;
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void callOnEnter(HWND edit, std::function<void()> onEnter) {
  auto* held = new std::function<void()>(std::move(onEnter));
  if (!SetWindowSubclass(edit, &enterKeyProcedure, kEnterKeyId, reinterpret_cast<DWORD_PTR>(held)))
    delete held;
}

}  // namespace tessvar::win32
