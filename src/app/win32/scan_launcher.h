#pragma once
// The Windows part of the common scan launcher: the GUI thread's queue and its polling timer,
// the progress window, and hooks for the launcher's moments.

#include <functional>

#include "app/common/scan_launcher.h"

namespace tessvar::win32 {

class ProgressWindow;

// A scan's message boxes are the platform's, which work on any thread: the scan thread shows
// its own, so the main window stays usable while it waits. Lives as long as the windows. GUI
// thread.
class ScanLauncher final : public tessvar::ScanLauncher {
 public:
  // Every port and the progress window outlive every scan started here. GUI thread.
  ScanLauncher(ScanPorts ports, ProgressWindow& progress);

  // Called on the GUI thread after each scan thread has finished (tests count them).
  void setScanFinishedHook(std::function<void()> hook) { finishedHook_ = std::move(hook); }
  // Called with true when a scan starts and with false when the last one has ended.
  void setBusyHook(std::function<void(bool busy)> hook) { busyHook_ = std::move(hook); }

 private:
  void openProgress() override;
  void closeProgress() override;
  void setPolling(bool on) override;
  void onScanStarted() override;
  void onScanFinished() override;
  void onAllScansFinished() override;

  ProgressWindow& progress_;
  std::function<void()> finishedHook_;
  std::function<void(bool busy)> busyHook_;
};

}  // namespace tessvar::win32
