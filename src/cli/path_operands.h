#pragma once
// The paths that the command line names, expanded into the list a scan takes.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "reading/read_only_file.h"

namespace tessvar::cli {

struct ExpandedPaths {
  std::vector<Text> paths;  // in the order to scan
  // For each "-" operand, the number of paths before it: where the data of standard input
  // takes its row.
  std::vector<std::size_t> standardInputAt;
  std::vector<Text> problems;  // "PATH: reason" for operands that name nothing
  std::vector<Text> notes;     // "PATH: reason" for operands passed over on purpose
  // For paths from a folder walk: the index in `paths` and the file its folder's listing found.
  std::vector<std::pair<std::size_t, FileIdentity>> listed;
  // Set when a path list cannot be taken as given (a list of lines holding NUL bytes): a usage
  // error, told before anything is read or written.
  std::optional<Text> refusal;
};

// One identity per path of `expanded` (none known for the paths not from a walk), as the scan
// takes them. Main thread.
std::vector<FileIdentity> listedIdentitiesOf(const ExpandedPaths& expanded);

// What names the paths to scan: the operands ("-" stands for the data on standard input) and
// the path lists (empty when not given; "-" reads the list from standard input).
struct PathOperands {
  std::vector<std::string> operands;
  std::string filesFrom;   // one path per line
  std::string files0From;  // paths separated by NUL bytes
};

// Expands the operands, then the entries of the lists in turn: with `recursive`, a folder
// becomes the files beneath it in name order (links to folders are not followed); without it a
// folder is a problem, as is anything that is not a regular file. Main thread.
ExpandedPaths expandOperands(const PathOperands& operands, bool recursive);

}  // namespace tessvar::cli
