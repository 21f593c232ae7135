#pragma once
// Finds the next message box of this process, reads it and presses its OK button, from a
// thread of its own, so that a test can show real boxes without a user.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace tessvar::win32::testing {

// What the box showed.
struct SeenBox {
  std::string title;
  std::string text;
  HWND owner = nullptr;
  RECT frame{};     // the box on the screen
  RECT okButton{};  // its OK button on the screen
  bool seen = false;
};

class BoxWatcher {
 public:
  // Starts watching; gives up after `timeoutMs`.
  explicit BoxWatcher(DWORD timeoutMs = 20000);
  ~BoxWatcher();
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;

  // Waits for the watching thread and gives what it saw.
  SeenBox result();

 private:
  void watch(DWORD timeoutMs);
  SeenBox seen_;
  std::thread thread_;
};

}  // namespace tessvar::win32::testing
