#pragma once
// The test runner as the whole desktop program, driven to one ending, so that a parent test can
// check how the process ends.

#include <string>
#include <vector>

namespace tessvar::testing {

// Runs the program and drives it as `mode` says: "close" (the close box), "escape" (Esc in the
// result list), "close-during-scan", "command-line" (print the rows of the named files), "check"
// (print the rows and verdicts of a --check), "fault-worker" (a fault on a scan thread) or
// "fault-gui".
// A report box that appears is printed to standard output as "BOX title|text" and dismissed.
// Never returns.
[[noreturn]] void runChildMode(const std::string& mode, int argc, char** argv);

// Runs this test program with --child=`mode` and `args`, in `workingDir` when it is given; its
// exit status, and its standard output in `output`.
int runChild(const std::string& mode, std::string* output,
             const std::vector<std::string>& args = {}, const std::string& workingDir = {});

}  // namespace tessvar::testing
