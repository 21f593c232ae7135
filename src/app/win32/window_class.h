#pragma once
// The program's own windows: one class procedure that hands each message to the window's own
// object, one maker of child controls and one centring.

#include <windows.h>

#include "app/common/window_layout.h"
#include "base/text.h"

namespace tessvar::win32 {

// The object behind one window of a class registered with registerWindowClassOnce: from
// WM_NCCREATE on, every message of the window goes to handleMessage, until WM_NCDESTROY, which
// goes to windowDestroyed instead. GUI thread.
class OwnedWindow {
 public:
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;

  // The window; null before it is made and after it is gone. Any thread.
  HWND window() const { return window_; }

 protected:
  OwnedWindow() = default;
  // Cuts the window off from this object, which must not hear of it any more. GUI thread.
  ~OwnedWindow() { detachWindow(); }

  // Makes this object's window of the class `className` that `instance` registered with
  // registerWindowClassOnce; null when the system refuses. Call it from the most derived
  // class's constructor or later. GUI thread.
  HWND createOwnedWindow(HINSTANCE instance, DWORD exStyle, const char* className,
                         const Text& title, DWORD style, layout::Box place, HWND parent = nullptr,
                         HMENU menuOrId = nullptr);
  // From now on the window's messages go to DefWindowProcA; window() is null. GUI thread.
  void detachWindow();

  // One message of the window; what is not handled goes to DefWindowProcA. GUI thread.
  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The window is gone (WM_NCDESTROY); window() is null already. The object may delete itself
  // here. GUI thread.
  virtual void windowDestroyed() {}

 private:
  friend void registerWindowClassOnce(HINSTANCE, const char*, HICON, HICON);
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
};

// Registers the class `name`, whose windows are made by OwnedWindow::createOwnedWindow, with the
// arrow cursor, the dialog colour and the icons (may be null) unless it is registered already.
// GUI thread.
void registerWindowClassOnce(HINSTANCE instance, const char* name, HICON bigIcon = nullptr,
                             HICON smallIcon = nullptr);

// One child control of `parent`, as every window of the program makes them.
struct ChildControl {
  const char* className;
  Text text;
  DWORD style;  // besides WS_CHILD and WS_CLIPSIBLINGS
  DWORD exStyle;
  layout::Box place;  // in the parent's client area
  int id;
};

// Creates `child` with the program's font; `creationData` reaches its WM_NCCREATE. A control
// that cannot be made is a platform fault. GUI thread.
HWND createChildControl(HWND parent, const ChildControl& child, void* creationData = nullptr);

// The area a window is centred in: the whole screen, or its work area (without the task bar).
enum class CentringArea { Screen, WorkArea };

// The place of a frame of size `outer` centred in `area` by the one centring rule of
// layout::centred. Any thread.
layout::Box centredPlace(layout::Size outer, CentringArea area);

}  // namespace tessvar::win32
