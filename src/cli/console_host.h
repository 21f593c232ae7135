#pragma once
// The scan's host on a console: the table in memory, progress on standard error, boxes as
// messages on standard error.

#include <chrono>
#include <cstdio>

#include "base/message_box.h"
#include "base/scan_ports.h"
#include "cli/streamed_rows.h"

namespace tessvar::cli {

struct ConsoleOptions {
  bool md5 = true;
  bool sha1 = true;
  bool lowercase = false;
};

// Used on the one thread of the command-line program.
class ConsoleHost : public ScanView, public ScanOptions, public MessageBoxes {
 public:
  // `showProgress`: draw a progress line on standard error (only for a terminal).
  ConsoleHost(const ConsoleOptions& options, bool showProgress, bool wantTextView);

  void setOverallProgress(std::int32_t percent) override;
  void setFileProgress(std::int32_t percent) override;
  void setProgressLabel(const Text& text) override;
  void setStatusText(const Text&) override {}
  void setTextViewText(const Text& text) override { textView_ = text; }
  void rebuildTextView() override;
  void closeProgressWindow() override;

  bool md5Wanted() const override { return options_.md5; }
  bool sha1Wanted() const override { return options_.sha1; }
  bool lowercaseWanted() const override { return options_.lowercase; }

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override;
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t timeoutMs) override;

  StreamedRows& table() { return table_; }
  const Text& textView() const { return textView_; }

  // Takes the progress line off the terminal, so that output can follow; the next step of the
  // scan draws it again.
  void clearProgress();

 private:
  void drawProgress(bool force);

  ConsoleOptions options_;
  bool showProgress_;
  bool wantTextView_;
  StreamedRows table_;
  Text textView_;
  std::int32_t overall_ = 0;
  std::int32_t file_ = 0;
  Text label_;
  bool lineShown_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace tessvar::cli
