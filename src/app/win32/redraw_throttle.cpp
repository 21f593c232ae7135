/*
 * Switches drawing off and on for a group of windows through WM_SETREDRAW. Between hold() and
 * release(), each tick() paints the current state once.
 */
#include "app/win32/redraw_throttle.h"

namespace tessvar::win32 {

void RedrawThrottle::setRedraw(bool on) {
  for (const HWND window : windows_) SendMessageA(window, WM_SETREDRAW, on ? TRUE : FALSE, 0);
}

void RedrawThrottle::drawAll() {
  for (const HWND window : windows_) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
}

void RedrawThrottle::hold() {
  if (held_) return;
  held_ = true;
  setRedraw(false);
}

void RedrawThrottle::tick() {
  if (!held_) return;
  // Drawing has to be on for the repaint; RDW_UPDATENOW paints before drawAll() returns, so it can
  // be switched off again straight after.
  setRedraw(true);
  drawAll();
  setRedraw(false);
}

void RedrawThrottle::release() {
  if (!held_) return;
  held_ = false;
  setRedraw(true);
  drawAll();
}

}  // namespace tessvar::win32
