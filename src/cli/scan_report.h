#pragma once
// What ffp tells on standard error about the paths a scan could not fingerprint.

#include <functional>

#include "base/text.h"
#include "scan/file_facts.h"

namespace tessvar::cli {

// Names every path the scan passed over or could not read, with the reason, once each, and
// keeps whether any of them makes the run a failure. Main thread (the scan runs on it).
class ScanReport {
 public:
  // For ScanHost::fileFailed: a file that could not be read whole fails the run.
  std::function<void(const Text&, const Text&)> fileFailedHandler();
  // For ScanHost::pathSkipped: folders and special files are passed over on purpose; any other
  // reason (a path that vanished) fails the run.
  std::function<void(const Text&, SkipReason)> pathSkippedHandler();
  // True when some path was lost to an error rather than passed over on purpose.
  bool anyFailure() const { return failure_; }

 private:
  void tell(const Text& path, const Text& reason);

  bool failure_ = false;
};

}  // namespace tessvar::cli
