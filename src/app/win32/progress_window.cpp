/*
 * Shows a scan's progress in a small topmost window with one label and two bars. Creating the
 * window sends WM_CREATE, which builds the children, so their handles are already set when the
 * constructor checks them. After that the window is only hidden and shown again until the object
 * is destroyed. A close by the user passes through closeByUser(), which also tells the handler,
 * while close() just hides.
 */
#include "app/win32/progress_window.h"

#include <commctrl.h>

#include <algorithm>

#include "app/win32/window_class.h"
#include "base/fault.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

constexpr char kClassName[] = "TessvarProgressWindow";

// The bars let mouse hits through to the window, so that a drag may start on them, and keep
// every position in their range even when a scan sends PBM_SETPOS to them directly.
LRESULT CALLBACK barProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR) {
  switch (message) {
    case WM_NCHITTEST:
      // The system then asks the parent beneath the bar, which answers HTCAPTION and so starts the
      // drag.
      return HTTRANSPARENT;
    case PBM_SETPOS:
      // 130 becomes 100 and -5 becomes 0. The cast to int comes first because WPARAM is unsigned:
      // -5 would otherwise count as a huge number and fill the bar.
      wParam = static_cast<WPARAM>(std::clamp(static_cast<int>(wParam), 0, 100));
      break;
    case WM_NCDESTROY:
      // A subclass has to be removed before its window is gone; the message still travels on to
      // the default procedure below.
      RemoveWindowSubclass(bar, barProcedure, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(bar, message, wParam, lParam);
}

HWND createBar(HWND parent, int id, int top) {
  const HWND bar = createChildControl(parent, {PROGRESS_CLASSA, Text(), WS_VISIBLE | PBS_SMOOTH, 0,
                                               layout::Box{8, top, 392, 24}, id});
  SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  SendMessageA(bar, PBM_SETPOS, 0, 0);
  SetWindowSubclass(bar, barProcedure, 1, 0);
  return bar;
}

}  // namespace

ProgressWindow::ProgressWindow(HINSTANCE instance) {
  registerWindowClassOnce(instance, kClassName);
  // No frame, no task-bar button; the title is never shown but names the window.
  createOwnedWindow(instance, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName,
                    uiText(UiText::ProgressTitle), WS_POPUP | WS_CLIPCHILDREN,
                    layout::Box{0, 0, kWidth, kHeight});
  // A label or bar that failed during WM_CREATE shows up here as a null handle, so one test covers
  // the frame and its children.
  if (window() == nullptr || label_ == nullptr || overallBar_ == nullptr || fileBar_ == nullptr)
    raiseFault(kFaultPlatform, "The progress window could not be created.");
}

ProgressWindow::~ProgressWindow() {
  if (window() != nullptr) DestroyWindow(window());
}

void ProgressWindow::onProgressWindowCreated() {
  SetWindowPos(window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  label_ = createChildControl(window(), {"STATIC", uiText(UiText::ProgressInitialLabel),
                                         WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                                         layout::Box{8, 8, 352, 24}, kLabelId});
  overallBar_ = createBar(window(), kOverallBarId, 40);
  fileBar_ = createBar(window(), kFileBarId, 80);
}

void ProgressWindow::open() {
  setLabel(uiText(UiText::ProgressInitialLabel));
  setOverall(0);
  setFile(0);
  if (isOpen()) {
    // Size and position stay untouched, so a window the user has dragged aside is not pulled back
    // to the centre.
    SetWindowPos(window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  const layout::Box place = centredPlace({kWidth, kHeight}, CentringArea::WorkArea);
  // The window is placed while still hidden, so it does not appear at its old spot and then jump.
  SetWindowPos(window(), HWND_TOPMOST, place.left, place.top, place.width, place.height, 0);
  ShowWindow(window(), SW_SHOW);
}

void ProgressWindow::close() { ShowWindow(window(), SW_HIDE); }

bool ProgressWindow::handleEscape(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE || !isOpen()) return false;
  // Esc pressed in another window of the thread returns false and is left to the message loop.
  if (message.hwnd != window() && !IsChild(window(), message.hwnd)) return false;
  closeByUser();
  return true;
}

void ProgressWindow::closeByUser() {
  // Hiding comes first, so the handler already finds isOpen() false.
  close();
  if (userCloseHandler_) userCloseHandler_();
}

void ProgressWindow::setLabel(const Text& text) const {
  // SendMessageA returns only after the label has taken the text, even from another thread, so the
  // pointer into `text` stays valid long enough.
  SendMessageA(label_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ProgressWindow::setOverall(std::int32_t percent) const {
  SendMessageA(overallBar_, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
}

void ProgressWindow::setFile(std::int32_t percent) const {
  SendMessageA(fileBar_, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
}

// Cleared handles keep later writes from reaching a destroyed window, or a new one that was given
// the same handle value.
void ProgressWindow::windowDestroyed() { label_ = overallBar_ = fileBar_ = nullptr; }

LRESULT ProgressWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      onProgressWindowCreated();
      return 0;
    case WM_NCHITTEST: {
      // The whole surface drags the window, as a title bar would.
      const LRESULT hit = DefWindowProcA(window(), message, wParam, lParam);
      // Only client-area hits turn into the caption; other answers pass unchanged.
      return hit == HTCLIENT ? HTCAPTION : hit;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        closeByUser();
        return 0;
      }
      break;
    case WM_CLOSE:
      // Alt+F4 hides the window like Esc: it must live on for the scans that write to it.
      closeByUser();
      // DefWindowProcA would destroy the window on WM_CLOSE, so the message ends here.
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window(), message, wParam, lParam);
}

}  // namespace tessvar::win32
