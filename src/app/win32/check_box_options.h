#pragma once
// The option check boxes as the scan's options.

#include <windows.h>

#include <atomic>

#include "scan/scan_ports.h"

namespace tessvar::win32 {

// Each read gives the state the check box has on the GUI thread at that moment: the GUI
// thread keeps a copy that it renews whenever a box's check changes (by a click, a key or a
// BM_SETCHECK), so a scan thread reads it without a round trip to the GUI thread. Reads from
// any thread; made and destroyed on the GUI thread.
class CheckBoxOptions final : public ScanOptions {
 public:
  // Follows the boxes, which must outlive the options; without a SHA-256 box (null), SHA-256
  // is never wanted.
  CheckBoxOptions(HWND md5, HWND sha1, HWND lowercase, HWND sha256 = nullptr);
  ~CheckBoxOptions() override;
  CheckBoxOptions(const CheckBoxOptions&) = delete;
  CheckBoxOptions& operator=(const CheckBoxOptions&) = delete;

  bool md5Wanted() const override { return md5_.state.load(std::memory_order_acquire); }
  bool sha1Wanted() const override { return sha1_.state.load(std::memory_order_acquire); }
  bool sha256Wanted() const override { return sha256_.state.load(std::memory_order_acquire); }
  bool lowercaseWanted() const override { return lowercase_.state.load(std::memory_order_acquire); }

 private:
  struct Followed {
    HWND box;
    std::atomic<bool> state;
  };
  static LRESULT CALLBACK follow(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR followed);
  static void renew(Followed& followed);

  Followed md5_;
  Followed sha1_;
  Followed sha256_;
  Followed lowercase_;
};

}  // namespace tessvar::win32
