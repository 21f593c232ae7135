#pragma once
// startScanJob: hands a path list to a scan thread, one scan at a time, later ones queued.

#include <QObject>
#include <QPointer>

#include "app/common/scan_turns.h"
#include "app/qt/gui_bridge.h"
#include "app/qt/progress_window.h"
#include "app/qt/qt_result_table.h"
#include "base/message_box.h"
#include "base/result_table.h"
#include "base/scan_ports.h"
#include "base/text.h"
#include "base/text_list.h"

namespace tessvar::qt {

// What a scan reaches on the GUI thread; every member outlives the launcher.
struct GuiScanPorts {
  QtResultTable& table;
  ScanView& view;
  const ScanOptions& options;  // read from the scan thread itself
  MessageBoxes& boxes;
};

// Runs each scan on a detached thread of its own that reaches the windows through the bridge.
// A scan asked for while one runs waits its turn; the progress window stays up until the last
// one has ended. GUI thread.
class ScanLauncher final : public QObject {
  Q_OBJECT

 public:
  ScanLauncher(GuiBridge& bridge, GuiScanPorts ports, ProgressWindow& progress);

  // Starts a scan of `pathList` (a PathListText), or queues it behind the running one.
  void startScanJob(const Text& pathList);
  // Starts a scan of `paths`, or queues it behind the running one; a path may hold any byte.
  void startScanJob(const TextList& paths);
  // A scan asked for the progress window to close: it closes unless another scan waits.
  void closeProgressRequested();
  // True while no scan runs and none waits.
  bool idle() const { return turns_.idle(); }
  // Scans waiting behind the running one.
  std::size_t waitingCount() const { return turns_.waitingCount(); }

 signals:
  // A scan thread has started.
  void scanStarted();
  // A scan thread has finished its job.
  void scanFinished();
  // The last scan has finished and none waits.
  void allScansFinished();

 private:
  // The scan thread's work: the scan of `paths` through the bridge, then scanThreadDone on the
  // GUI thread. Scan thread.
  static void runScanThread(GuiBridge& bridge, GuiScanPorts ports, TextList paths,
                            QPointer<ScanLauncher> launcher);
  void launch(const TextList& paths);
  void scanThreadDone();

  GuiBridge& bridge_;
  GuiScanPorts ports_;
  ProgressWindow& progress_;
  ScanTurns turns_;
};

}  // namespace tessvar::qt
