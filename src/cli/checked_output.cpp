#include "cli/checked_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "base/exit.h"
#include "cli/raw_stdout.h"
#include "cli/stop_signals.h"

namespace tessvar::cli {
namespace {

// PIPE_BUF on Linux: a write of at most this much enters a pipe whole, between other writers'.
constexpr std::size_t kBatchBytes = 4096;
constexpr int kExitFailed = 1;

}  // namespace

void ignoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

CheckedOutput::CheckedOutput() : terminal_(standardOutputIsTerminal()) {
  batch_.reserve(kBatchBytes);
}

void CheckedOutput::write(std::string_view lines) {
  if (lines.empty()) return;
  if (batch_.size() + lines.size() > kBatchBytes) flush();
  if (lines.size() <= kBatchBytes) {
    batch_ += lines;
  } else {
    // More than a batch: as many whole lines as fit in each write.
    while (!lines.empty()) {
      std::size_t end = lines.size();
      if (end > kBatchBytes) {
        const std::size_t lastEnd = lines.rfind('\n', kBatchBytes - 1);
        const std::size_t firstEnd = lines.find('\n');
        if (lastEnd != std::string_view::npos) {
          end = lastEnd + 1;
        } else if (firstEnd != std::string_view::npos) {
          end = firstEnd + 1;  // one line longer than a batch goes alone
        }
      }
      put(lines.substr(0, end));
      lines.remove_prefix(end);
    }
  }
  if (terminal_) flush();
}

void CheckedOutput::flush() {
  if (batch_.empty()) return;
  put(batch_);
  batch_.clear();
}

bool CheckedOutput::close() {
  flush();
  // The close can be the first to learn of a failure (a file system that reports at close).
  if (const int error = closeStandardOutput(); error != 0) fail(error);
  return true;
}

void CheckedOutput::put(std::string_view batch) {
  const StopDeferral wholeBatch;
  if (const int error = writeStandardOutput(batch.data(), batch.size()); error != 0) fail(error);
}

void CheckedOutput::fail(int error) {
  if (error != EPIPE) std::fprintf(stderr, "ffp: write error: %s\n", std::strerror(error));
  exitProgram(kExitFailed);
}

}  // namespace tessvar::cli
