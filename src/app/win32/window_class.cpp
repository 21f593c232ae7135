/*
 * Ties each window to a C++ object and makes the controls inside it. The object's address travels
 * as the creation parameter, is stored in the window's user data at WM_NCCREATE, and is read back
 * for later messages to reach handleMessage. The class must be registered before a window of it is
 * created. Child controls and centring are helpers that stand apart from this link.
 */
#include "app/win32/window_class.h"

#include "app/win32/song_font.h"
#include "base/fault.h"
#include "base/new_file.h"

namespace tessvar::win32 {

HWND OwnedWindow::createOwnedWindow(HINSTANCE instance, DWORD exStyle, const char* className,
                                    const Text& title, DWORD style, layout::Box place, HWND parent,
                                    HMENU menuOrId) {
  return CreateWindowExA(exStyle, className, title.c_str(), style, place.left, place.top,
                         place.width, place.height, parent, menuOrId, instance, this);
}

// The window itself lives on: with its user data cleared, procedure finds no object and leaves its
// messages to the system.
void OwnedWindow::detachWindow() {
  if (window_ == nullptr) return;
  SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
}

LRESULT CALLBACK OwnedWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<OwnedWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (self != nullptr) {
      self->window_ = window;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  auto* self = reinterpret_cast<OwnedWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
  // stored yet.
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Detached first, so the object's destructor finds nothing left to cut if windowDestroyed
    // deletes it. After that call self may dangle and must not be touched.
    self->detachWindow();
    self->windowDestroyed();
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return self->handleMessage(message, wParam, lParam);
}

void registerWindowClassOnce(HINSTANCE instance, const char* name, HICON bigIcon, HICON smallIcon) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExA(instance, name, &windowClass)) return;
  // The failed query may have written to the structure, so it starts from zero again.
  windowClass = WNDCLASSEXA{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &OwnedWindow::procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = name;
  windowClass.hIcon = bigIcon;
  windowClass.hIconSm = smallIcon;
  RegisterClassExA(&windowClass);
}

HWND createChildControl(HWND parent, const ChildControl& child, void* creationData) {
  // For a child window the menu argument carries the control's id, which its notifications to the
  // parent then bring back.
  const HWND control = CreateWindowExA(
      child.exStyle, child.className, child.text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | child.style,
      child.place.left, child.place.top, child.place.width, child.place.height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(child.id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), creationData);
  if (control == nullptr) raiseFault(kFaultPlatform, "CreateWindowEx: " + lastSystemErrorText());
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(songFont()), FALSE);
  return control;
}

layout::Box centredPlace(layout::Size outer, CentringArea area) {
  RECT bounds{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // If this call fails, bounds still holds the whole screen. A work area from top 40 to bottom
  // 1080 gives a box of height 1040.
  if (area == CentringArea::WorkArea) SystemParametersInfoA(SPI_GETWORKAREA, 0, &bounds, 0);
  return layout::centred(
      {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top}, outer);
}

}  // namespace tessvar::win32
