#pragma once
// A scan view that shows nothing, for tests that watch only the table.

#include "base/scan_ports.h"

namespace tessvar::testing {

class QuietScanView final : public ScanView {
 public:
  void setOverallProgress(std::int32_t) override {}
  void setFileProgress(std::int32_t) override {}
  void setProgressLabel(const Text&) override {}
  void setStatusText(const Text&) override {}
  void setTextViewText(const Text&) override {}
  void rebuildTextView() override {}
  void closeProgressWindow() override {}
};

}  // namespace tessvar::testing
