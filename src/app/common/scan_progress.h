#pragma once
// The second part of the status bar while a scan runs: how many of the listed paths are done,
// the bytes read a second and the time left; at the end, the time the scan took.

#include <chrono>
#include <cstdint>
#include <functional>

#include "base/text.h"

namespace tessvar {

// What the status part shows.
struct ScanProgressFigures {
  std::int32_t done = 0;
  std::int32_t total = 0;
  std::int64_t bytes = 0;  // of the files done, and the read part of the current one
  double seconds = 0;      // since the scan started
  bool finished = false;
};

// "已完成 120/2000 个文件，45.3 MB/s，剩余约 0:12" while the scan runs (speed and time left only
// once there is something to go by), "已完成 2000/2000 个文件，45.3 MB/s，用时 0:44" at its end.
// Any thread.
Text scanProgressText(const ScanProgressFigures& figures);

// Follows one scan through the requests it makes and tells the status text every
// kShowIntervalMs at most, and once at the end. The scan's thread.
class ScanProgressMeter {
 public:
  using Clock = std::chrono::steady_clock;
  // For `total` listed paths; `show` takes each text, the first at once; `now` tells the time
  // (tests step it).
  ScanProgressMeter(std::int32_t total, std::function<void(const Text&)> show,
                    std::function<Clock::time_point()> now = &Clock::now);

  // A file's row was added: the file before it is done.
  void rowAdded();
  // The text of the current file's size cell.
  void sizeCell(const Text& size);
  // A listed path got no row.
  void pathSkipped();
  // The current file's bar moved to `percent`.
  void fileProgress(std::int32_t percent);
  // The scan has ended; shows the last figures.
  void finished();

  static constexpr int kShowIntervalMs = 250;

 private:
  ScanProgressFigures figures(bool atEnd) const;
  void maybeShow();

  std::int32_t total_;
  std::function<void(const Text&)> show_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_;
  Clock::time_point lastShown_;
  std::int32_t rows_ = 0;
  std::int32_t skipped_ = 0;
  std::int64_t bytesBefore_ = 0;  // of the files whose rows came before the current one
  std::int64_t currentSize_ = 0;
  std::int32_t currentPercent_ = 0;
};

}  // namespace tessvar
