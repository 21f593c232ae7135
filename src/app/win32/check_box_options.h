#pragma once
// The three option check boxes as the scan's options.

#include <windows.h>

#include "base/scan_ports.h"

namespace tessvar::win32 {

// Each read asks the check box for its state at that moment (a message sent to the box's
// thread, so a scan thread waits for the GUI thread's answer). Any thread.
class CheckBoxOptions final : public ScanOptions {
 public:
  CheckBoxOptions(HWND md5, HWND sha1, HWND lowercase)
      : md5_(md5), sha1_(sha1), lowercase_(lowercase) {}

  bool md5Wanted() const override { return checked(md5_); }
  bool sha1Wanted() const override { return checked(sha1_); }
  bool lowercaseWanted() const override { return checked(lowercase_); }

 private:
  static bool checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

  HWND md5_;
  HWND sha1_;
  HWND lowercase_;
};

}  // namespace tessvar::win32
