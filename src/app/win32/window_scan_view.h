#pragma once
// The ScanView of the GUI thread: the progress window, the status bar and the text view.

#include <windows.h>

#include <functional>

#include "app/win32/deferred_edit_text.h"
#include "results/result_table.h"
#include "scan/scan_ports.h"

namespace tessvar::win32 {

class ProgressWindow;

// Carries out a scan's requests on the windows; the text view gets its text when it is shown or
// read (DeferredEditText). GUI thread.
class WindowScanView final : public ScanView {
 public:
  // `closeProgress` runs for closeProgressWindow. All parts outlive the view.
  WindowScanView(ProgressWindow& progress, HWND statusBar, HWND textView, const ResultTable& table,
                 std::function<void()> closeProgress)
      : progress_(progress),
        statusBar_(statusBar),
        textView_(textView),
        table_(table),
        closeProgress_(std::move(closeProgress)) {}

  void setOverallProgress(std::int32_t percent) override;
  void setFileProgress(std::int32_t percent) override;
  void setProgressLabel(const Text& text) override;
  void setStatusText(const Text& text) override;
  void setTextViewText(const Text& text) override;
  void moveTextViewText(Text text) override;
  void rebuildTextView() override;
  void closeProgressWindow() override;

 private:
  ProgressWindow& progress_;
  HWND statusBar_;
  DeferredEditText textView_;
  const ResultTable& table_;
  std::function<void()> closeProgress_;
};

}  // namespace tessvar::win32
