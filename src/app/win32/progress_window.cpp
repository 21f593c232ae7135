#include "app/win32/progress_window.h"

#include <commctrl.h>

#include <algorithm>

#include "app/win32/song_font.h"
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
      return HTTRANSPARENT;
    case PBM_SETPOS:
      wParam = static_cast<WPARAM>(std::clamp(static_cast<int>(wParam), 0, 100));
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(bar, barProcedure, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(bar, message, wParam, lParam);
}

HWND createChild(HWND parent, const char* windowClass, const char* text, DWORD style, int id, int x,
                 int y, int width, int height) {
  return CreateWindowExA(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                         nullptr);
}

HWND createBar(HWND parent, int id, int top) {
  const HWND bar = createChild(parent, PROGRESS_CLASSA, "", PBS_SMOOTH, id, 8, top, 392, 24);
  SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  SendMessageA(bar, PBM_SETPOS, 0, 0);
  SetWindowSubclass(bar, barProcedure, 1, 0);
  return bar;
}

}  // namespace

ProgressWindow::ProgressWindow(HINSTANCE instance) {
  registerWindowClassOnce(instance, kClassName, procedure);
  // No frame, no task-bar button; the title is never shown but names the window.
  CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName,
                  uiText(UiText::ProgressTitle).c_str(), WS_POPUP | WS_CLIPCHILDREN, 0, 0, kWidth,
                  kHeight, nullptr, nullptr, instance, this);
  if (window_ == nullptr || label_ == nullptr || overallBar_ == nullptr || fileBar_ == nullptr)
    raiseFault(kFaultPlatform, "The progress window could not be created.");
}

ProgressWindow::~ProgressWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void ProgressWindow::onProgressWindowCreated() {
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  label_ = createChild(window_, "STATIC", uiText(UiText::ProgressInitialLabel).c_str(),
                       SS_LEFTNOWORDWRAP | SS_NOPREFIX, kLabelId, 8, 8, 352, 24);
  SendMessageA(label_, WM_SETFONT, reinterpret_cast<WPARAM>(songFont()), FALSE);
  overallBar_ = createBar(window_, kOverallBarId, 40);
  fileBar_ = createBar(window_, kFileBarId, 80);
}

void ProgressWindow::open() {
  setLabel(uiText(UiText::ProgressInitialLabel));
  setOverall(0);
  setFile(0);
  if (isOpen()) {
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + (work.right - work.left - kWidth) / 2;
  const int y = work.top + (work.bottom - work.top - kHeight) / 2;
  SetWindowPos(window_, HWND_TOPMOST, x, y, kWidth, kHeight, 0);
  ShowWindow(window_, SW_SHOW);
}

void ProgressWindow::close() { ShowWindow(window_, SW_HIDE); }

bool ProgressWindow::handleEscape(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE || !isOpen()) return false;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  closeByUser();
  return true;
}

void ProgressWindow::closeByUser() {
  close();
  if (userCloseHandler_) userCloseHandler_();
}

void ProgressWindow::setLabel(const Text& text) const {
  SendMessageA(label_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ProgressWindow::setOverall(std::int32_t percent) const {
  SendMessageA(overallBar_, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
}

void ProgressWindow::setFile(std::int32_t percent) const {
  SendMessageA(fileBar_, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
}

LRESULT CALLBACK ProgressWindow::procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<ProgressWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->window_ = self->label_ = self->overallBar_ = self->fileBar_ = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return self->handle(message, wParam, lParam);
}

LRESULT ProgressWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      onProgressWindowCreated();
      return 0;
    case WM_NCHITTEST: {
      // The whole surface drags the window, as a title bar would.
      const LRESULT hit = DefWindowProcA(window_, message, wParam, lParam);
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
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace tessvar::win32
