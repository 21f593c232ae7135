#pragma once
// The Qt part of the common scan launcher: the bridge's queue and polling, the progress window,
// and the launcher's moments as signals.

#include <QObject>

#include "app/common/scan_launcher.h"
#include "app/qt/gui_bridge.h"
#include "app/qt/progress_window.h"

namespace tessvar::qt {

// A scan's message boxes are QMessageBoxes, which work on the GUI thread only: they are carried
// there. GUI thread.
class ScanLauncher final : public QObject, public tessvar::ScanLauncher {
  Q_OBJECT

 public:
  // The bridge and every port outlive every scan started here. GUI thread.
  ScanLauncher(GuiBridge& bridge, ScanPorts ports, ProgressWindow& progress);

 signals:
  // A scan thread has started.
  void scanStarted();
  // A scan thread has finished its job.
  void scanFinished();
  // The last scan has finished and none waits.
  void allScansFinished();

 private:
  void openProgress() override { progress_.open(); }
  void closeProgress() override { progress_.close(); }
  void setPolling(bool on) override { bridge_.setPolling(on); }
  void onScanStarted() override { emit scanStarted(); }
  void onScanFinished() override { emit scanFinished(); }
  void onAllScansFinished() override { emit allScansFinished(); }

  GuiBridge& bridge_;
  ProgressWindow& progress_;
};

}  // namespace tessvar::qt
