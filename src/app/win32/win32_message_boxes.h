#pragma once
// Message boxes of the platform, shown by the thread that asks for them.

#include <windows.h>

#include "base/message_box.h"

namespace tessvar::win32 {

// The MessageBoxA flags of `style`: the one place a box's style becomes Windows numbers. Any
// thread.
UINT messageBoxFlags(BoxStyle style);

// MessageBoxA, and MessageBoxTimeoutA of user32 bound by name at its first use (a plain box
// where it is missing). The owner MainWindow is the window set with setMainWindow. Any thread:
// a box asked for by a scan thread runs on that thread.
class Win32MessageBoxes final : public MessageBoxes {
 public:
  // The window that BoxOwner::MainWindow names; null for none. GUI thread, before any box.
  void setMainWindow(HWND window) { mainWindow_ = window; }

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override;
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t timeoutMs) override;

 private:
  HWND ownerWindow(BoxOwner owner) const {
    return owner == BoxOwner::MainWindow ? mainWindow_ : nullptr;
  }

  HWND mainWindow_ = nullptr;
};

}  // namespace tessvar::win32
