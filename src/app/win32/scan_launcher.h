#pragma once
// startScanJob: hands a path list to a scan thread, one scan at a time, later ones queued.

#include <functional>

#include "app/common/row_reservations.h"
#include "app/common/scan_turns.h"
#include "base/message_box.h"
#include "base/result_table.h"
#include "base/scan_ports.h"
#include "base/text.h"
#include "base/text_list.h"

namespace tessvar::win32 {

class ProgressWindow;

// What a scan reaches; every member outlives the launcher.
struct ScanPorts {
  ReservingResultTable& table;  // the GUI thread's
  ScanView& view;               // the GUI thread's
  const ScanOptions& options;   // read from the scan thread itself
  MessageBoxes& boxes;          // shown on the scan thread itself
};

// Runs each scan on a detached thread of its own that reaches the windows through the queue of
// the GUI thread.
// A scan asked for while one runs waits its turn; the progress window stays up until the last
// one has ended. Lives as long as the windows. GUI thread.
class ScanLauncher {
 public:
  ScanLauncher(ScanPorts ports, ProgressWindow& progress);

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
  // Called on the GUI thread after each scan thread has finished (tests count them).
  void setScanFinishedHook(std::function<void()> hook) { finishedHook_ = std::move(hook); }
  // Called with true when a scan starts and with false when the last one has ended.
  void setBusyHook(std::function<void(bool busy)> hook) { busyHook_ = std::move(hook); }

 private:
  void launch(const TextList& paths);
  void scanThreadDone();

  ScanPorts ports_;
  ProgressWindow& progress_;
  ScanTurns turns_;
  std::function<void()> finishedHook_;
  std::function<void(bool busy)> busyHook_;
};

}  // namespace tessvar::win32
