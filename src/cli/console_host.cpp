/*
 * Keeps the latest percentages and label of a scan and draws them as one terminal line that is
 * overwritten in place. The setters store their value before asking for a draw, so an update that
 * comes too soon after the last one is not lost but appears with the next draw. Messages share
 * standard error with that line and erase it first.
 */
#include "cli/console_host.h"

#include <algorithm>

namespace tessvar::cli {
namespace {

// Redrawing a terminal line for every chunk would cost more than the hashing of small files.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

ConsoleHost::ConsoleHost(const ConsoleOptions& options, bool showProgress)
    : options_(options), showProgress_(showProgress) {}

void ConsoleHost::setOverallProgress(std::int32_t percent) {
  overall_ = percent;
  drawProgress(false);
}

void ConsoleHost::setFileProgress(std::int32_t percent) {
  file_ = percent;
  drawProgress(false);
}

void ConsoleHost::setProgressLabel(const Text& text) {
  label_ = text;
  drawProgress(false);
}

void ConsoleHost::closeProgressWindow() { clearProgress(); }

void ConsoleHost::showBox(const Text& text, BoxStyle, const Text&, BoxOwner) {
  clearProgress();
  std::fprintf(stderr, "ffp: %s\n", text.c_str());
}

std::int32_t ConsoleHost::showTimedBox(const Text& text, BoxStyle style, const Text& title,
                                       BoxOwner owner, std::int32_t) {
  // Nothing waits here: the message is printed and 0 returned at once, whatever the timeout.
  showBox(text, style, title, owner);
  return 0;
}

void ConsoleHost::drawProgress(bool force) {
  if (!showProgress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  const auto clamp = [](std::int32_t percent) { return std::clamp(percent, 0, 100); };
  // The label is "正在检测MD5：" + path; the tail of it fits a line best.
  Text shown = label_;
  constexpr std::size_t kWidth = 60;
  // A label of 80 bytes becomes "..." and its last 60.
  if (shown.size() > kWidth) shown = "..." + shown.substr(shown.size() - kWidth);
  std::fprintf(stderr, "\r\033[K[%3d%%] [%3d%%] %s", clamp(overall_), clamp(file_), shown.c_str());
  std::fflush(stderr);
  lineShown_ = true;
}

void ConsoleHost::clearProgress() {
  // Without a drawn line no escape codes are written, which keeps redirected output free of them
  // when progress is off.
  if (!lineShown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  lineShown_ = false;
}

}  // namespace tessvar::cli
