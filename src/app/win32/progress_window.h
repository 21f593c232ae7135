#pragma once
// ProgressWindow: the small frameless window, above all others, that shows a running scan.

#include <windows.h>

#include <cstdint>
#include <functional>

#include "app/win32/window_class.h"
#include "base/text.h"

namespace tessvar::win32 {

class ProgressWindow final : public OwnedWindow {
 public:
  // The outer size of the window.
  static constexpr int kWidth = 407;
  static constexpr int kHeight = 120;
  // The child-window identifiers: 标签1, 进度条2 (the whole scan), 进度条1 (the current file).
  static constexpr int kLabelId = 1;
  static constexpr int kOverallBarId = 2;
  static constexpr int kFileBarId = 3;

  // Creates the window hidden, with its label and bars; it lives as long as this object, so
  // that a scan may write to it at any time. A window that cannot be created is a platform
  // fault. GUI thread.
  explicit ProgressWindow(HINSTANCE instance);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Resets the label and both bars, centres the window on the screen's work area and shows it
  // above every other window; open already, it is reset where it stands. GUI thread.
  void open();
  // Hides the window; later writes to it go nowhere. GUI thread.
  void close();
  // Whether the window is shown. Any thread.
  bool isOpen() const { return IsWindowVisible(window()) != FALSE; }

  // The window handles Esc itself (WM_KEYDOWN while it has the focus); a message loop may
  // also hand it every message: true, after closing the window, for an Esc key pressed in it
  // or in one of its controls while it is open. GUI thread.
  bool handleEscape(const MSG& message);
  // Called after the user closed the window (Esc, Alt+F4), not after close(). GUI thread.
  void setUserCloseHandler(std::function<void()> handler) {
    userCloseHandler_ = std::move(handler);
  }

  // Writes to the label and the bars by SendMessageA to their handles: a position outside
  // 0..100 shows as an empty or full bar. Any thread, while the GUI thread serves messages.
  void setLabel(const Text& text) const;
  void setOverall(std::int32_t percent) const;
  void setFile(std::int32_t percent) const;

  // The handles; a scan thread may send WM_SETTEXT to the label and PBM_SETPOS to the bars
  // directly (the bars clamp the position); window() is the frame's. Any thread.
  HWND label() const { return label_; }
  HWND overallBar() const { return overallBar_; }
  HWND fileBar() const { return fileBar_; }

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowDestroyed() override;
  void onProgressWindowCreated();
  void closeByUser();

  HWND label_ = nullptr;
  HWND overallBar_ = nullptr;
  HWND fileBar_ = nullptr;
  std::function<void()> userCloseHandler_;
};

}  // namespace tessvar::win32
