/*
 * Ties the common launcher to the GUI thread's queue, its polling and the progress window. The
 * base class decides when; these overrides carry out the step or call a hook, and a hook that was
 * not set is skipped.
 */
#include "app/win32/scan_launcher.h"

#include "app/win32/progress_window.h"
#include "app/win32/ui_thread.h"

namespace tessvar::win32 {

ScanLauncher::ScanLauncher(ScanPorts ports, ProgressWindow& progress)
    : tessvar::ScanLauncher(uiThreadQueue(), ports, ScanBoxRoad::OnScanThread),
      progress_(progress) {}

void ScanLauncher::openProgress() { progress_.open(); }

void ScanLauncher::closeProgress() { progress_.close(); }

void ScanLauncher::setPolling(bool on) { setUiThreadPolling(on); }

void ScanLauncher::onScanStarted() {
  if (busyHook_) busyHook_(true);
}

void ScanLauncher::onScanFinished() {
  if (finishedHook_) finishedHook_();
}

void ScanLauncher::onAllScansFinished() {
  if (busyHook_) busyHook_(false);
}

}  // namespace tessvar::win32
