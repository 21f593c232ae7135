#pragma once
// startScanJob: hands a path list to a scan thread, one scan at a time, later ones queued. Both
// desktop programs launch scans so; each fills in the few platform steps.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "app/common/gui_request_queue.h"
#include "app/common/row_reservations.h"
#include "app/common/scan_turns.h"
#include "base/message_box.h"
#include "base/text.h"
#include "base/text_list.h"
#include "scan/scan_job.h"
#include "scan/scan_ports.h"

namespace tessvar {

// What a scan reaches on the GUI thread; every member outlives every scan the launcher starts.
struct ScanPorts {
  ReservingResultTable& table;  // the GUI thread's
  ScanView& view;               // the GUI thread's
  const ScanOptions& options;   // read from the scan thread itself
  MessageBoxes& boxes;          // the GUI thread's; ScanBoxRoad says how a scan reaches them
  // Shows a scan's progress figures (scanProgressText) in the status bar's second part, a few
  // times a second; empty for none. GUI thread.
  std::function<void(const Text&)> showScanProgress = {};
};

// Steps a caller runs around one scan of its own, each on the GUI thread: `started` just before
// the scan's thread starts (after the scans queued before it have ended), `finished` once every
// request of that scan has been carried out. Either may be empty. `openFailure` is that scan's
// rule at a file it cannot open: a drop keeps the stop the windows' users know; a sum file's
// check goes on, since that file is only one of its verdicts.
struct ScanHooks {
  std::function<void()> started;
  std::function<void()> finished;
  OpenFailure openFailure = OpenFailure::StopScan;
};

// How a scan thread shows its message boxes.
enum class ScanBoxRoad {
  // The boxes work on the GUI thread only: carried there, and not task-modal, so the windows
  // stay usable while the scan waits.
  ThroughGuiThread,
  // The boxes work on any thread: the scan thread shows its own once its earlier requests have
  // run, so the GUI thread stays free meanwhile.
  OnScanThread,
};

// Runs each scan on a detached thread of its own that reaches the windows only through the
// request queue. A scan asked for while one runs waits its turn; the progress window stays up
// until the last one has ended. A shell derives from it and supplies the platform steps below.
// The queue and the ports must outlive every scan thread: destroy a launcher with a scan
// running only at the program's end. A scan that ends after its launcher is gone is dropped
// safely. GUI thread.
class ScanLauncher {
 public:
  ScanLauncher(GuiRequestQueue& queue, ScanPorts ports, ScanBoxRoad boxRoad);
  virtual ~ScanLauncher() = default;
  ScanLauncher(const ScanLauncher&) = delete;
  ScanLauncher& operator=(const ScanLauncher&) = delete;

  // Starts a scan of `paths`, or queues it behind the running one; a path may hold any byte.
  // The list moves to the scan thread, so a drop of a million paths costs the GUI thread
  // nothing. GUI thread.
  void startScanJob(TextList paths, ScanHooks hooks = {});
  // A scan asked for the progress window to close: it closes unless another scan waits. GUI
  // thread.
  void closeProgressRequested();
  // True while no scan runs and none waits. GUI thread.
  bool idle() const { return turns_.idle(); }
  // Scans waiting behind the running one. GUI thread.
  std::size_t waitingCount() const { return turns_.waitingCount(); }
  // True once every scan thread started has returned, past its last request: a scan is over
  // for the launcher (idle) a moment before its thread is, and what the thread still touches
  // must outlive it. Any thread.
  bool scanThreadsGone() const { return scanThreadsRunning_->load(std::memory_order_acquire) == 0; }

 protected:
  // The platform steps, each on the GUI thread.
  // Shows the progress window, or hides it.
  virtual void openProgress() = 0;
  virtual void closeProgress() = 0;
  // While on, the GUI thread runs the queue on a timer, so a scan's writes show without a
  // wake-up behind each.
  virtual void setPolling(bool on) = 0;
  // A scan thread is about to start.
  virtual void onScanStarted() {}
  // A scan thread has finished its job (or could not start), before the next one starts.
  virtual void onScanFinished() {}
  // The last scan has finished and none waits; every request of it has run.
  virtual void onAllScansFinished() {}

 private:
  // Starts the scan whose hooks are runningHooks_.
  void launch(TextList paths);
  void scanThreadDone();

  GuiRequestQueue& queue_;
  ScanPorts ports_;
  ScanBoxRoad boxRoad_;
  ScanTurns turns_;
  // The hooks of the running scan, and of each waiting one in the order of turns_.
  ScanHooks runningHooks_;
  std::deque<ScanHooks> waitingHooks_;
  // Held only here: a finished scan thread's note reaches the launcher while this lives. Made,
  // read and dropped on the GUI thread; the scan threads only copy their weak share.
  std::shared_ptr<ScanLauncher*> self_;
  // Scan threads that have not returned yet; shared with them, so it outlives the launcher.
  std::shared_ptr<std::atomic<int>> scanThreadsRunning_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace tessvar
