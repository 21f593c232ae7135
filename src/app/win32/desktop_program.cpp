#include "app/win32/desktop_program.h"

#include "app/win32/command_line_files.h"
#include "app/win32/drop_target.h"
#include "app/win32/main_window.h"
#include "app/win32/ui_thread.h"
#include "app/win32/win32_clipboard.h"
#include "app/win32/win32_message_boxes.h"
#include "app/win32/windowing.h"
#include "base/exit.h"
#include "base/fault.h"
#include "base/fault_report.h"
#include "base/message_box.h"

namespace tessvar::win32 {

void runDesktopProgram(HINSTANCE instance, const std::function<void(MainWindow&)>& afterShow) {
  initialiseWindowing();
  // The report box runs on whichever thread raised the fault; that thread ends the process
  // once it is dismissed.
  static Win32MessageBoxes boxes;
  setFaultHandler(
      [](std::int32_t code, const Text& text) { return reportRuntimeError(boxes, code, text); });
  static Win32Clipboard clipboard;
  static MainWindow window(instance, boxes, clipboard);
  boxes.setMainWindow(window.window());
  window.showCentred();
  // Files named on the command line (Send To, "Open with") take a drop's road, with its box
  // for names that have no ANSI path.
  CommandLineFiles files = commandLineFiles(GetCommandLineW());
  const DroppedFileList dropped{TextList(std::move(files.paths)), std::move(files.unusable)};
  if (!dropped.empty()) window.onFilesDropped(dropped);
  // Each sum file after the files: its scan waits behind theirs.
  for (const Text& sumFile : files.sumFiles) window.verifySumFile(sumFile);
  if (afterShow) afterShow(window);
  window.runMessageLoop();
  // The loop ends only through exitProgram; should it end otherwise, end as the close box does.
  exitProgram(0);
}

}  // namespace tessvar::win32
