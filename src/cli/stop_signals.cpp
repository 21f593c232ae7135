#include "cli/stop_signals.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace tessvar::cli {
namespace {

// Both are touched by the handler, which may run on any thread: lock-free atomics only.
std::atomic<int> pendingSignal{0};
std::atomic<int> deferrals{0};
static_assert(std::atomic<int>::is_always_lock_free);

[[noreturn]] void endBySignal(int signal) { std::_Exit(128 + signal); }

extern "C" void onStopSignal(int signal) {
  // The store comes before the look at the deferrals, and a deferral's count before its look at
  // the signal: one of the two always sees the other.
  if (pendingSignal.exchange(signal) != 0 || deferrals.load() == 0) endBySignal(signal);
}

}  // namespace

void installStopSignals() {
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
}

StopDeferral::StopDeferral() {
  deferrals.fetch_add(1);
  if (const int signal = pendingSignal.load(); signal != 0) endBySignal(signal);
}

StopDeferral::~StopDeferral() {
  if (deferrals.fetch_sub(1) == 1) {
    if (const int signal = pendingSignal.load(); signal != 0) endBySignal(signal);
  }
}

}  // namespace tessvar::cli
