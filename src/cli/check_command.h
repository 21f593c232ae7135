#pragma once
// ffp --check: verifies the files that check files list, reporting as md5sum -c does.

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"

namespace tessvar::cli {

struct CheckOptions {
  bool quiet = false;          // no line for a file that matched
  bool status = false;         // no result lines and no warnings: the exit status tells
  bool strict = false;         // a line that cannot be read makes the status 1
  bool warn = false;           // a warning for every line that cannot be read, with the reason
  bool ignoreMissing = false;  // a listed file that does not exist is passed over
  Text baseDir;                // listed names are relative to it; empty: the current folder
  bool showProgress = false;   // a progress line on standard error
  std::int32_t workers = 0;    // files read at once; 0 takes one per core
};

// Verifies every check file in turn ("-" reads standard input) and returns the exit status:
// 0 when every listed file matched, 1 otherwise. A check file is read, checked and forgotten a
// batch of lines at a time, so its length does not count in memory; results come in its order.
// Main thread.
int runCheckCommand(const std::vector<std::string>& checkFiles, const CheckOptions& options);

}  // namespace tessvar::cli
