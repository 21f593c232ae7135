/*
 * Turns the events of a running scan into a progress line with files done, speed and time left.
 * Row, skip and percent events update the counters and pass through maybeShow, which limits how
 * often the line is rebuilt; a size is only stored and shows with a later event. The first and the
 * final line bypass that limit. The newest row counts as the file in work, and its size joins the
 * finished bytes when the next row arrives.
 */
#include "app/common/scan_progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/ui_text.h"

namespace tessvar {
namespace {

// m:ss, or h:mm:ss from an hour on.
Text clockText(double seconds) {
  // Rounded before the format is chosen, so 3599.6 seconds reads 1:00:00 and not 60:00.
  const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

Text speedText(double bytesPerSecond) {
  char text[32];
  // 5242880 bytes per second gives 5.0.
  std::snprintf(text, sizeof text, "%.1f", bytesPerSecond / (1024.0 * 1024.0));
  return text;
}

}  // namespace

Text scanProgressText(const ScanProgressFigures& f) {
  Text text = uiText(UiText::ProgressDonePrefix) + std::to_string(f.done) + "/" +
              std::to_string(f.total) + uiText(UiText::ProgressFilesSuffix);
  const Text& separator = uiText(UiText::ProgressSeparator);
  const bool timed = f.seconds > 0.0;
  // Without elapsed time there is nothing to divide by. A running scan with no bytes yet shows no
  // speed, a finished one shows 0.0.
  if (timed && (f.bytes > 0 || f.finished)) {
    text += separator + speedText(static_cast<double>(f.bytes) / f.seconds) +
            uiText(UiText::ProgressSpeedSuffix);
  }
  if (f.finished) {
    text += separator + uiText(UiText::ProgressTookPrefix) + clockText(f.seconds);
  } else if (timed && f.done > 0) {
    // Average time per finished file times the files left: 10 of 40 done in 20 seconds leaves 60,
    // shown as 1:00. The floor of 0 covers more files done than the total.
    const double left = f.seconds / f.done * std::max(0, f.total - f.done);
    text += separator + uiText(UiText::ProgressLeftPrefix) + clockText(left);
  }
  return text;
}

ScanProgressMeter::ScanProgressMeter(std::int32_t total, std::function<void(const Text&)> show,
                                     std::function<Clock::time_point()> now)
    : total_(total), show_(std::move(show)), now_(std::move(now)) {
  start_ = now_();
  lastShown_ = start_;
  show_(scanProgressText(figures(false)));
}

void ScanProgressMeter::rowAdded() {
  if (rows_ > 0) bytesBefore_ += currentSize_;
  ++rows_;
  // Cleared so that the new file does not inherit the last one's size and percent before its own
  // arrive.
  currentSize_ = 0;
  currentPercent_ = 0;
  maybeShow();
}

void ScanProgressMeter::sizeCell(const Text& size) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
  // The whole cell must be a positive number that fits; an empty text, trailing characters or an
  // overflow count as 0 bytes.
  currentSize_ =
      (error == std::errc() && end == size.data() + size.size() && value > 0) ? value : 0;
}

void ScanProgressMeter::pathSkipped() {
  ++skipped_;
  maybeShow();
}

void ScanProgressMeter::fileProgress(std::int32_t percent) {
  currentPercent_ = std::clamp(percent, 0, 100);
  maybeShow();
}

void ScanProgressMeter::finished() { show_(scanProgressText(figures(true))); }

ScanProgressFigures ScanProgressMeter::figures(bool atEnd) const {
  ScanProgressFigures f;
  f.total = total_;
  f.finished = atEnd;
  f.seconds = std::chrono::duration<double>(now_() - start_).count();
  if (atEnd) {
    f.done = std::min(total_, rows_ + skipped_);
    f.bytes = bytesBefore_ + currentSize_;
  } else {
    f.done = std::max(0, rows_ - 1) + skipped_;
    // Multiplied before dividing, as percent / 100 in integers would be 0 below 100.
    f.bytes = bytesBefore_ + currentSize_ * currentPercent_ / 100;
  }
  return f;
}

void ScanProgressMeter::maybeShow() {
  const Clock::time_point now = now_();
  // An update that comes too soon is not queued; its counts appear with the next line shown.
  if (now - lastShown_ < std::chrono::milliseconds(kShowIntervalMs)) return;
  lastShown_ = now;
  show_(scanProgressText(figures(false)));
}

}  // namespace tessvar
