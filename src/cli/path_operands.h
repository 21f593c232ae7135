#pragma once
// The paths that the command line names, expanded into the list a scan takes.

#include <string>
#include <vector>

#include "base/text.h"

namespace tessvar::cli {

struct ExpandedPaths {
  std::vector<Text> paths;     // in the order to scan
  std::vector<Text> problems;  // "PATH: reason" for operands that name nothing
  std::vector<Text> notes;     // "PATH: reason" for operands passed over on purpose
};

// Expands the operands: "-" reads paths from `stdinLines`, one per line; with `recursive`, a
// folder becomes the files beneath it in name order (links to folders are not followed).
// Main thread.
ExpandedPaths expandOperands(const std::vector<std::string>& operands, bool recursive);

}  // namespace tessvar::cli
