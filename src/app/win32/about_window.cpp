#include "app/win32/about_window.h"

#include "app/common/about_content.h"
#include "app/win32/formatted_text_box.h"
#include "app/win32/window_class.h"
#include "base/fault.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

// The window's own object, alive while showAboutWindow runs its loop.
class AboutWindow final : public OwnedWindow {
 public:
  explicit AboutWindow(HWND owner) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    registerWindowClassOnce(instance, kAboutWindowClass);
    // A fixed frame with only the close box: no sizing border, no minimise or maximise box.
    createOwnedWindow(instance, WS_EX_DLGMODALFRAME, kAboutWindowClass, uiText(UiText::AboutTitle),
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                      centredPlace({kAboutWidth, kAboutHeight}, CentringArea::WorkArea), owner);
    if (window() == nullptr) raiseFault(kFaultPlatform, "The about window could not be created.");
  }
  ~AboutWindow() {
    if (window() != nullptr) DestroyWindow(window());
  }

  bool closed() const { return closed_; }

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    const HWND window = this->window();
    switch (message) {
      case WM_CREATE:
        createFormattedTextBox(window, kAboutTextId, RECT{8, 8, 8 + 352, 8 + 96}, aboutContent());
        createChildControl(
            window, {"BUTTON", uiText(UiText::AboutOk), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                     0, layout::Box{280, 120, 80, 32}, kAboutOkId});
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
        closed_ = true;
        PostMessageA(window, WM_NULL, 0, 0);
        return 0;
      default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  bool closed_ = false;
};

}  // namespace

void showAboutWindow(HWND owner) {
  AboutWindow about(owner);
  const HWND window = about.window();
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetFocus(GetDlgItem(window, kAboutOkId));

  MSG message{};
  while (!about.closed()) {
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
}

}  // namespace tessvar::win32
