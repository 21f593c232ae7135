#pragma once
// The option check boxes as the scan's options.

#include <QCheckBox>
#include <atomic>

#include "scan/scan_ports.h"

namespace tessvar::qt {

// Each read gives the state the check box has on the GUI thread at that moment: the GUI
// thread keeps a copy that it changes together with the box, so a scan thread reads it
// without a round trip to the GUI thread. Reads from any thread.
class CheckBoxOptions final : public ScanOptions {
 public:
  // Follows the boxes, which must outlive the options; without a SHA-256 box, SHA-256 is never
  // wanted. GUI thread.
  CheckBoxOptions(QCheckBox& md5, QCheckBox& sha1, QCheckBox& lowercase,
                  QCheckBox* sha256 = nullptr);

  bool md5Wanted() const override { return md5_.load(std::memory_order_acquire); }
  bool sha1Wanted() const override { return sha1_.load(std::memory_order_acquire); }
  bool sha256Wanted() const override { return sha256_.load(std::memory_order_acquire); }
  bool lowercaseWanted() const override { return lowercase_.load(std::memory_order_acquire); }

 private:
  static void follow(QCheckBox& box, std::atomic<bool>& state);

  std::atomic<bool> md5_;
  std::atomic<bool> sha1_;
  std::atomic<bool> sha256_{false};
  std::atomic<bool> lowercase_;
};

}  // namespace tessvar::qt
