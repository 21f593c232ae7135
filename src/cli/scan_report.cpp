#include "cli/scan_report.h"

#include <cstdio>

namespace tessvar::cli {

std::function<void(const Text&, const Text&)> ScanReport::fileFailedHandler() {
  return [this](const Text& path, const Text& reason) {
    // The scan tells each listed file once, even when both passes fail: a path listed twice
    // is told twice.
    failure_ = true;
    tell(path, reason);
  };
}

std::function<void(const Text&, SkipReason)> ScanReport::pathSkippedHandler() {
  return [this](const Text& path, SkipReason reason) {
    const bool onPurpose = reason == SkipReason::Folder || reason == SkipReason::NotRegularFile;
    if (!onPurpose) failure_ = true;
    tell(path, skipReasonText(reason));
  };
}

void ScanReport::tell(const Text& path, const Text& reason) {
  std::fprintf(stderr, "ffp: %s: %s\n", path.c_str(), reason.c_str());
}

}  // namespace tessvar::cli
