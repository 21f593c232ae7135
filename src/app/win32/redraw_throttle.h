#pragma once
// Repaints of the windows a scan writes to, held back to a few a second while scans run.

#include <windows.h>

#include <vector>

namespace tessvar::win32 {

// Every message a scan sends (a cell, a bar step, a label) would otherwise repaint its window
// before the next one comes, which under a slow display costs many times the scan's own work.
// While held, the windows take their texts and positions without drawing; every tick draws
// them as they stand. GUI thread.
class RedrawThrottle {
 public:
  // The windows to hold; they outlive the throttle.
  explicit RedrawThrottle(std::vector<HWND> windows) : windows_(std::move(windows)) {}

  // Stops the windows drawing after each change; nothing when already held.
  void hold();
  // Draws every window as it stands now; still held afterwards.
  void tick();
  // Lets the windows draw again and draws them now; nothing when not held.
  void release();
  // Whether the windows are held.
  bool held() const { return held_; }

 private:
  void setRedraw(bool on);
  void drawAll();
  std::vector<HWND> windows_;
  bool held_ = false;
};

}  // namespace tessvar::win32
