#include "app/qt/desktop_program.h"

#include <QApplication>
#include <QTimer>

#include "app/common/bridged_ports.h"
#include "app/qt/command_line_files.h"
#include "app/qt/gui_bridge.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_clipboard.h"
#include "app/qt/qt_message_boxes.h"
#include "base/exit.h"
#include "base/fault.h"
#include "base/fault_report.h"

namespace tessvar::qt {

void runDesktopProgram(int argc, char** argv, const std::function<void(MainWindow&)>& afterShow) {
  QApplication application(argc, argv);

  // The fault report shows on the GUI thread whichever thread raised the fault; that thread
  // waits until the box is dismissed and then ends the process.
  GuiBridge bridge;
  QtMessageBoxes boxes;
  BridgedMessageBoxes faultBoxes(bridge.queue(), boxes, BridgedMessageBoxes::TaskModal::Keep);
  setFaultHandler([&faultBoxes](std::int32_t code, const Text& text) {
    return reportRuntimeError(faultBoxes, code, text);
  });

  QtClipboard clipboard;
  MainWindow window(bridge, boxes, clipboard);
  boxes.setMainWindow(&window);
  window.showCentred();
  // Files named on the command line ("Open with" of a file manager) take a drop's road; the
  // sum files of "--check" are verified after them, each in its turn.
  CommandLineFiles named = commandLineFiles(argc, argv);
  if (!named.paths.empty()) window.onPathsDropped(TextList(std::move(named.paths)));
  // From the event loop: the window is up first, and a box about an unreadable sum file has
  // it as its owner.
  QTimer::singleShot(0, &window, [&window, sumFiles = std::move(named.sumFiles)] {
    for (const Text& sumFile : sumFiles) window.verifySumFile(sumFile);
  });
  if (afterShow) afterShow(window);

  QApplication::exec();
  // The loop ends only through exitProgram; should it end otherwise, end as the close box does.
  exitProgram(0);
}

}  // namespace tessvar::qt
