#pragma once
// The scan's view carried out on the windows: the progress window, the status bar's first part
// and the text view.

#include <functional>

#include "app/qt/plain_text_view.h"
#include "app/qt/progress_window.h"
#include "app/qt/status_bar.h"
#include "results/result_table.h"
#include "scan/scan_ports.h"

namespace tessvar::qt {

// Every call acts at once on the widgets. GUI thread.
class WindowScanView final : public ScanView {
 public:
  // `closeRequested` decides what a close of the progress window does (a queued scan keeps it
  // up). All arguments outlive the view.
  WindowScanView(ProgressWindow& progress, StatusBar& statusBar, PlainTextView& textView,
                 const ResultTable& table, std::function<void()> closeRequested);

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
  StatusBar& statusBar_;
  PlainTextView& textView_;
  const ResultTable& table_;
  std::function<void()> closeRequested_;
};

}  // namespace tessvar::qt
