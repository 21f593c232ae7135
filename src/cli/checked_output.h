#pragma once
// Standard output whose every write and close is checked, so that a full disk or a file-size
// limit ends in an error status instead of a short result that looks whole.

#include <string_view>

namespace tessvar::cli {

// Makes a file-size limit (ulimit -f) an error return of the write instead of a killing
// signal. Main thread, before anything is written.
void ignoreFileSizeLimitSignal();

// Standard output written through checks. The first failure is told on standard error once
// ("ffp: write error: …"), except for a reader that has gone away (a closed pipe), which ends
// the output quietly; nothing more is written after it. Used on one thread at a time.
class CheckedOutput {
 public:
  // Writes `bytes` whole, unless an earlier write failed.
  void write(std::string_view bytes);
  // Flushes and closes standard output; true when every byte written arrived. Once, at the end.
  bool close();

 private:
  void fail(int error);

  bool failed_ = false;
};

}  // namespace tessvar::cli
