#pragma once
// SIGINT and SIGTERM end ffp between whole writes, never inside one, so that what has reached
// standard output is whole lines; the status is 128 + the signal (130, 143).

namespace tessvar::cli {

// Installs the handlers: a signal outside a deferral ends the process at once; inside one, when
// the deferral ends; a second signal ends it at once wherever it falls. Main thread, once.
void installStopSignals();

// While one lives, a stop signal waits for it to end. Around each write of whole lines and of
// the log file. Main thread.
class StopDeferral {
 public:
  StopDeferral();
  ~StopDeferral();
  StopDeferral(const StopDeferral&) = delete;
  StopDeferral& operator=(const StopDeferral&) = delete;
};

}  // namespace tessvar::cli
