#include "app/common/scan_launcher.h"

#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "app/common/bridged_ports.h"
#include "base/ui_text.h"
#include "results/table_record_sink.h"
#include "scan/scan_job.h"

namespace tessvar {
namespace {

// Boxes that hand a scan's held writes on first, so a box never shows ahead of them. Scan
// thread.
class HandOnFirstBoxes final : public MessageBoxes {
 public:
  HandOnFirstBoxes(HeldScanWrites& writes, std::unique_ptr<MessageBoxes> boxes)
      : writes_(writes), boxes_(std::move(boxes)) {}

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override {
    writes_.handOn();
    boxes_->showBox(text, style, title, owner);
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t timeoutMs) override {
    writes_.handOn();
    return boxes_->showTimedBox(text, style, title, owner, timeoutMs);
  }

 private:
  HeldScanWrites& writes_;
  std::unique_ptr<MessageBoxes> boxes_;
};

// The scan thread's work: the scan of `paths` through the queue, then `done` on the GUI
// thread. Scan thread.
void runScanThread(GuiRequestQueue& queue, ScanPorts ports, ScanBoxRoad boxRoad,
                   OpenFailure openFailure, const TextList& paths, std::function<void()> done) {
  HeldScanWrites writes(queue, ports.table, ports.view);
  BridgedRowWriter rows(writes);
  BridgedScanView view(writes, ports.view);
  view.setRowSource(&ports.table);
  std::unique_ptr<MessageBoxes> crossing;
  if (boxRoad == ScanBoxRoad::OnScanThread) {
    crossing = std::make_unique<FlushFirstMessageBoxes>(queue, ports.boxes);
  } else {
    crossing = std::make_unique<BridgedMessageBoxes>(
        queue, ports.boxes, BridgedMessageBoxes::TaskModal::DropForWindowlessCaller);
  }
  HandOnFirstBoxes boxes(writes, std::move(crossing));
  // A drop keeps OpenFailure::StopScan on purpose: at the first file it cannot open it shows
  // one box and scans nothing after it, the rule users of the windows know.
  TableRecordSink records(rows, ports.options);
  ScanHost host{records, view, ports.options, boxes, {}};
  host.openFailure = openFailure;
  // What the scan made shows while it waits for a file, however long that takes.
  host.beforeWaiting = [&writes] { writes.handOn(); };
  std::optional<ScanProgressMeter> meter;
  if (ports.showScanProgress) {
    // Posted without a wake-up: the queue is polled while scans run.
    meter.emplace(paths.count(), [&writes, show = ports.showScanProgress](const Text& text) {
      writes.post([show, text] { show(text); });
    });
    rows.setMeter(&*meter);
    view.setMeter(&*meter);
    host.pathSkipped = [&meter](const Text&, SkipReason) { meter->pathSkipped(); };
  }
  runScanJobOnPaths(paths, host);
  if (meter) meter->finished();
  writes.postAndWake(std::move(done));
}

}  // namespace

ScanLauncher::ScanLauncher(GuiRequestQueue& queue, ScanPorts ports, ScanBoxRoad boxRoad)
    : queue_(queue),
      ports_(ports),
      boxRoad_(boxRoad),
      self_(std::make_shared<ScanLauncher*>(this)) {}

void ScanLauncher::startScanJob(TextList paths, ScanHooks hooks) {
  if (turns_.startOrWait(paths)) {
    runningHooks_ = std::move(hooks);
    launch(std::move(paths));
  } else {
    waitingHooks_.push_back(std::move(hooks));
  }
}

void ScanLauncher::launch(TextList paths) {
  openProgress();
  setPolling(true);
  onScanStarted();
  if (runningHooks_.started) runningHooks_.started();
  // Runs on the GUI thread, where the launcher is destroyed too: the weak share is checked
  // where nothing can drop it meanwhile.
  std::function<void()> done = [self = std::weak_ptr<ScanLauncher*>(self_)] {
    if (const std::shared_ptr<ScanLauncher*> launcher = self.lock()) (*launcher)->scanThreadDone();
  };
  try {
    scanThreadsRunning_->fetch_add(1, std::memory_order_relaxed);
    std::thread([&queue = queue_, ports = ports_, boxRoad = boxRoad_,
                 openFailure = runningHooks_.openFailure, paths = std::move(paths),
                 done = std::move(done), running = scanThreadsRunning_]() mutable {
      runScanThread(queue, ports, boxRoad, openFailure, paths, std::move(done));
      // After the thread's last touch of the queue.
      running->fetch_sub(1, std::memory_order_release);
    }).detach();
  } catch (const std::system_error&) {
    scanThreadsRunning_->fetch_sub(1, std::memory_order_relaxed);
    closeProgress();
    showMessageBox(ports_.boxes, uiText(UiText::ScanThreadFailed), BoxIcon::Error,
                   uiText(UiText::TitleHint));
    scanThreadDone();
  }
}

void ScanLauncher::closeProgressRequested() {
  if (turns_.nothingWaits()) closeProgress();
}

void ScanLauncher::scanThreadDone() {
  onScanFinished();
  // The scan's requests were queued before the note that it is done, so all have run; what
  // they wrote is settled first, so the hook's own texts are the ones that stay.
  if (std::function<void()> finished = std::move(runningHooks_.finished)) {
    queue_.settle();
    finished();
  }
  runningHooks_ = {};
  if (std::optional<TextList> next = turns_.next()) {
    runningHooks_ = std::move(waitingHooks_.front());
    waitingHooks_.pop_front();
    launch(std::move(*next));
    return;
  }
  setPolling(false);
  queue_.runQueued();
  onAllScansFinished();
}

}  // namespace tessvar
