#include "app/win32/about_window.h"

#include "app/common/about_content.h"
#include "app/win32/formatted_text_box.h"
#include "app/win32/song_font.h"
#include "app/win32/window_class.h"
#include "base/fault.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

struct AboutState {
  bool closed = false;
};

void onAboutWindowCreated(HWND window) {
  const RECT textPlace{8, 8, 8 + 352, 8 + 96};
  createFormattedTextBox(window, kAboutTextId, textPlace, aboutContent());
  const HWND ok = CreateWindowExA(
      0, "BUTTON", uiText(UiText::AboutOk).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 280, 120, 80, 32, window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAboutOkId)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), nullptr);
  SendMessageA(ok, WM_SETFONT, reinterpret_cast<WPARAM>(songFont()), FALSE);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrA(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  }
  auto* state = reinterpret_cast<AboutState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_CREATE:
      onAboutWindowCreated(window);
      return 0;
    case WM_SETFOCUS:
      // The button keeps the focus, so Enter and Esc always reach the window.
      SetFocus(GetDlgItem(window, kAboutOkId));
      return 0;
    case WM_COMMAND:
      // 确定 (IDOK, also Enter) and Esc (IDCANCEL, from IsDialogMessage).
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_CLOSE:
      // The loop in showAboutWindow ends the window; a close sent from elsewhere wakes it.
      if (state != nullptr) state->closed = true;
      PostMessageA(window, WM_NULL, 0, 0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void registerAboutWindowClass(HINSTANCE instance) {
  registerWindowClassOnce(instance, kAboutWindowClass, procedure);
}

}  // namespace

void showAboutWindow(HWND owner) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  registerAboutWindowClass(instance);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + (work.right - work.left - kAboutWidth) / 2;
  const int y = work.top + (work.bottom - work.top - kAboutHeight) / 2;
  AboutState state;
  // A fixed frame with only the close box: no sizing border, no minimise or maximise box.
  const HWND window =
      CreateWindowExA(WS_EX_DLGMODALFRAME, kAboutWindowClass, uiText(UiText::AboutTitle).c_str(),
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y, kAboutWidth,
                      kAboutHeight, owner, nullptr, instance, &state);
  if (window == nullptr) raiseFault(kFaultPlatform, "The about window could not be created.");

  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(GetDlgItem(window, kAboutOkId));

  MSG message{};
  while (!state.closed) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the loop that waits for it
      break;
    }
    if (got == -1) break;
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }

  // The owner is enabled before the window goes, so that the activation returns to it.
  if (ownerWasEnabled) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  DestroyWindow(window);
}

}  // namespace tessvar::win32
