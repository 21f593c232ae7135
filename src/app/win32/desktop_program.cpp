#include "app/win32/desktop_program.h"

#include "app/common/path_list_text.h"
#include "app/win32/command_line_files.h"
#include "app/win32/main_window.h"
#include "app/win32/ui_thread.h"
#include "app/win32/win32_clipboard.h"
#include "app/win32/win32_message_boxes.h"
#include "app/win32/windowing.h"
#include "base/exit.h"
#include "base/fault.h"
#include "base/fault_report.h"
#include "base/message_box.h"
#include "base/ui_text.h"
#include "scan/scan_slots.h"

namespace tessvar::win32 {

void runDesktopProgram(HINSTANCE instance, const std::function<void(MainWindow&)>& afterShow) {
  initialiseWindowing();
  registerExitCleanup(&releaseScanSlots);
  // The report box runs on whichever thread raised the fault; that thread ends the process
  // once it is dismissed.
  static Win32MessageBoxes boxes;
  setFaultHandler(
      [](std::int32_t code, const Text& text) { return reportRuntimeError(boxes, code, text); });
  static Win32Clipboard clipboard;
  static MainWindow window(instance, boxes, clipboard);
  boxes.setMainWindow(window.window());
  window.showCentred();
  // Files named on the command line (Send To, "Open with") take a drop's road.
  const CommandLineFiles files = commandLineFiles(GetCommandLineW());
  if (!files.paths.empty()) window.onFilesDropped(pathListText(files.paths));
  // A name with neither an exact nor a short ANSI form cannot be opened: say so, once the loop
  // runs, rather than pass it over unseen.
  if (!files.unusable.empty()) {
    Text text;
    for (const Text& name : files.unusable) {
      text += uiText(UiText::OpenFailedPrefix) + name + uiText(UiText::OpenFailedSuffix) +
              Text(kLineEnd);
    }
    postToUiThread([text] {
      showMessageBox(boxes, text, kBoxIconError, uiText(UiText::TitleHint), BoxOwner::MainWindow);
    });
  }
  if (afterShow) afterShow(window);
  window.runMessageLoop();
  // The loop ends only through exitProgram; should it end otherwise, end as the close box does.
  exitProgram(0);
}

}  // namespace tessvar::win32
