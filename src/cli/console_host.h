#pragma once
// The scan's host on a console: progress on standard error, boxes as messages on standard
// error; the rows come as records (RowRecords), so there is no text view to keep.

#include <chrono>
#include <cstdio>

#include "base/message_box.h"
#include "scan/scan_ports.h"

namespace tessvar::cli {

struct ConsoleOptions {
  bool md5 = true;
  bool sha1 = true;
  bool lowercase = false;
  bool sha256 = false;
};

// Used on the one thread of the command-line program.
class ConsoleHost : public ScanView, public ScanOptions, public MessageBoxes {
 public:
  // `showProgress`: draw a progress line on standard error (only for a terminal).
  ConsoleHost(const ConsoleOptions& options, bool showProgress);

  void setOverallProgress(std::int32_t percent) override;
  void setFileProgress(std::int32_t percent) override;
  void setProgressLabel(const Text& text) override;
  void setStatusText(const Text&) override {}
  void setTextViewText(const Text&) override {}
  void rebuildTextView() override {}
  void closeProgressWindow() override;

  bool md5Wanted() const override { return options_.md5; }
  bool sha1Wanted() const override { return options_.sha1; }
  bool sha256Wanted() const override { return options_.sha256; }
  bool lowercaseWanted() const override { return options_.lowercase; }

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override;
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t timeoutMs) override;

  // Takes the progress line off the terminal, so that output can follow; the next step of the
  // scan draws it again.
  void clearProgress();

 private:
  void drawProgress(bool force);

  ConsoleOptions options_;
  bool showProgress_;
  std::int32_t overall_ = 0;
  std::int32_t file_ = 0;
  Text label_;
  bool lineShown_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace tessvar::cli
