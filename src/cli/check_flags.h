#pragma once
// The command-line flags of ffp --check.

#include <CLI/CLI.hpp>

#include "cli/check_command.h"

namespace tessvar::cli {

struct CheckRequest {
  bool check = false;
  CheckOptions options;
};

// Adds --check and the flags that go with it to `app`, after the scan's own options: those are
// refused beside --check, and the check flags are refused without it. Main thread.
void addCheckFlags(CLI::App& app, CheckRequest& request);

// Of --status, --warn and --quiet, the last given wins and clears the other two, as md5sum has
// it. After `app` has parsed the command line. Main thread.
void applyLastReportFlag(const CLI::App& app, CheckOptions& options);

}  // namespace tessvar::cli
