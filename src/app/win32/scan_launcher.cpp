#include "app/win32/scan_launcher.h"

#include <system_error>
#include <thread>

#include "app/common/bridged_ports.h"
#include "app/common/path_list_text.h"
#include "app/win32/progress_window.h"
#include "app/win32/ui_thread.h"
#include "base/ui_text.h"
#include "scan/scan_job.h"
#include "scan/scan_slots.h"

namespace tessvar::win32 {

ScanLauncher::ScanLauncher(ScanPorts ports, ProgressWindow& progress)
    : ports_(ports), progress_(progress) {}

void ScanLauncher::startScanJob(const Text& pathList) {
  startScanJob(splitText(pathList, kLineEnd));
}

void ScanLauncher::startScanJob(const TextList& paths) {
  if (turns_.startOrWait(paths)) launch(paths);
}

void ScanLauncher::launch(const TextList& paths) {
  setPendingPathList(pathListText(paths.items()));
  progress_.open();
  setUiThreadPolling(true);
  if (busyHook_) busyHook_(true);
  try {
    std::thread([this, paths] {
      GuiRequestQueue& queue = uiThreadQueue();
      BridgedResultTable table(queue, ports_.table);
      BridgedScanView view(queue, ports_.view);
      // The platform's boxes work on any thread: a scan's box is the scan thread's own, so the
      // main window stays usable while it waits.
      FlushFirstMessageBoxes boxes(queue, ports_.boxes);
      ScanHost host{table, view, ports_.options, boxes, {}};
      runScanJobOnPaths(paths, host);
      postToUiThread([this] { scanThreadDone(); });
    }).detach();
  } catch (const std::system_error&) {
    progress_.close();
    showMessageBox(ports_.boxes, uiText(UiText::ScanThreadFailed), BoxIcon::Error,
                   uiText(UiText::TitleHint));
    scanThreadDone();
  }
}

void ScanLauncher::closeProgressRequested() {
  if (turns_.nothingWaits()) progress_.close();
}

void ScanLauncher::scanThreadDone() {
  if (finishedHook_) finishedHook_();
  if (const std::optional<TextList> next = turns_.next()) {
    launch(*next);
    return;
  }
  setUiThreadPolling(false);
  uiThreadQueue().runQueued();
  if (busyHook_) busyHook_(false);
}

}  // namespace tessvar::win32
