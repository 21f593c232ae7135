#include "app/qt/scan_launcher.h"

#include <system_error>
#include <thread>

#include "app/common/bridged_ports.h"
#include "app/common/path_list_text.h"
#include "base/ui_text.h"
#include "scan/scan_job.h"
#include "scan/scan_slots.h"

namespace tessvar::qt {
void ScanLauncher::runScanThread(GuiBridge& bridge, GuiScanPorts ports, TextList paths,
                                 QPointer<ScanLauncher> launcher) {
  BridgedResultTable table(bridge.queue(), ports.table);
  BridgedScanView view(bridge.queue(), ports.view);
  BridgedMessageBoxes boxes(bridge.queue(), ports.boxes,
                            BridgedMessageBoxes::TaskModal::DropForWindowlessCaller);
  ScanHost host{table, view, ports.options, boxes, {}};
  runScanJobOnPaths(paths, host);
  bridge.post([launcher] {
    if (launcher) launcher->scanThreadDone();
  });
}

ScanLauncher::ScanLauncher(GuiBridge& bridge, GuiScanPorts ports, ProgressWindow& progress)
    : bridge_(bridge), ports_(ports), progress_(progress) {}

void ScanLauncher::startScanJob(const Text& pathList) {
  startScanJob(splitText(pathList, kLineEnd));
}

void ScanLauncher::startScanJob(const TextList& paths) {
  if (turns_.startOrWait(paths)) launch(paths);
}

void ScanLauncher::launch(const TextList& paths) {
  // The scan takes the list itself: a name holding CR LF would not survive the joined text.
  setPendingPathList(pathListText(paths.items()));
  progress_.open();
  bridge_.setPolling(true);
  emit scanStarted();
  try {
    std::thread(&ScanLauncher::runScanThread, std::ref(bridge_), ports_, paths,
                QPointer<ScanLauncher>(this))
        .detach();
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
  emit scanFinished();
  if (const std::optional<TextList> next = turns_.next()) {
    launch(*next);
    return;
  }
  bridge_.setPolling(false);
  bridge_.runQueued();
  emit allScansFinished();
}

}  // namespace tessvar::qt
