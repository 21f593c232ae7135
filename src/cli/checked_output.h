#pragma once
// Standard output whose every write and close is checked, so that a full disk or a file-size
// limit ends in an error status instead of a short result that looks whole, and which reaches
// the system in whole lines only, so that programs writing into one pipe never split a line.

#include <string>
#include <string_view>

namespace tessvar::cli {

// Makes a file-size limit (ulimit -f) an error return of the write instead of a killing
// signal. Main thread, before anything is written.
void ignoreFileSizeLimitSignal();

// Standard output written through checks, in batches of whole lines of at most 4 KiB (the size
// a pipe takes in one piece, between the writes of any other program; a longer line goes alone,
// whole between the writes of other ffp, which wait for it: see writeStandardOutput), each batch
// one write made while stop signals wait. The first failure is told on standard error ("ffp: write
// error: …"), except for a reader that has gone away (a closed pipe), which is quiet; then the
// process ends with status 1 at once, so no more files are read for nothing. Used on the main
// thread.
class CheckedOutput {
 public:
  CheckedOutput();
  // Takes `lines`, whole lines; on a terminal they are written at once.
  void write(std::string_view lines);
  // Writes what is batched.
  void flush();
  // Flushes and closes standard output; true when every byte written arrived. Once, at the end.
  bool close();

 private:
  void put(std::string_view batch);
  [[noreturn]] void fail(int error);

  std::string batch_;
  bool terminal_;
};

}  // namespace tessvar::cli
