#pragma once
// The paths that the command line names, expanded into the list a scan takes.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/read_only_file.h"
#include "base/text.h"

namespace tessvar::cli {

struct ExpandedPaths {
  std::vector<Text> paths;     // in the order to scan
  std::vector<Text> problems;  // "PATH: reason" for operands that name nothing
  std::vector<Text> notes;     // "PATH: reason" for operands passed over on purpose
  // For paths from a folder walk: the index in `paths` and the file its folder's listing found.
  std::vector<std::pair<std::size_t, FileIdentity>> listed;
};

// One identity per path of `expanded` (none known for the paths not from a walk), as the scan
// takes them. Main thread.
std::vector<FileIdentity> listedIdentitiesOf(const ExpandedPaths& expanded);

// Expands the operands: "-" reads paths from `stdinLines`, one per line; with `recursive`, a
// folder becomes the files beneath it in name order (links to folders are not followed).
// Main thread.
ExpandedPaths expandOperands(const std::vector<std::string>& operands, bool recursive);

}  // namespace tessvar::cli
