/*
 * Sorts every name into a path to scan, a folder to walk or a recorded problem. Operands go first,
 * then the list of lines, then the NUL-separated list, and the names from all three pass through
 * the same checks. A bad name does not stop the ones after it; only a refused list of lines ends
 * the expansion early.
 */
#include "cli/path_operands.h"

#include "cli/folder_walk.h"
#include "cli/native_path.h"
#include "cli/path_lists.h"
#include "scan/file_facts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tessvar::cli {
namespace {

namespace fs = std::filesystem;

void addOperand(const std::string& operand, bool recursive, ExpandedPaths& out) {
  std::error_code error;
  const fs::path path = toNativePath(operand);
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    std::error_code linkError;
    // fs::status follows links, so a link whose target is gone looks missing; the status of the
    // link itself tells the two apart.
    if (fs::is_symlink(fs::symlink_status(operand, linkError))) {
      out.problems.push_back(operand + ": broken link");
      return;
    }
    out.problems.push_back(operand + ": " +
                           (error ? error.message() : std::string("No such file or directory")));
    return;
  }
  if (fs::is_directory(status)) {
    if (recursive) {
      walkFolder(operand, out);
    } else {
      out.problems.push_back(operand + ": is a folder, passed over (-r scans the files in it)");
    }
    return;
  }
  // A named FIFO or device gets no digest; naming one is an error, as naming nothing is.
  if (!fs::is_regular_file(status)) {
    out.problems.push_back(operand + ": " + skipReasonText(SkipReason::NotRegularFile));
    return;
  }
  out.paths.push_back(operand);
}

}  // namespace

std::vector<FileIdentity> listedIdentitiesOf(const ExpandedPaths& expanded) {
  if (expanded.listed.empty()) return {};
  std::vector<FileIdentity> identities(expanded.paths.size());
  // Paths without an entry keep a default identity: with three paths and only index 1 listed,
  // slots 0 and 2 stay default.
  for (const auto& [index, identity] : expanded.listed) {
    if (index < identities.size()) identities[index] = identity;
  }
  return identities;
}

ExpandedPaths expandOperands(const PathOperands& operands, bool recursive) {
  ExpandedPaths out;
  for (const std::string& operand : operands.operands) {
    if (operand == "-") {
      // The count so far is the row's place: for "a - b", with "a" a regular file, 1 is stored.
      out.standardInputAt.push_back(out.paths.size());
    } else {
      addOperand(operand, recursive, out);
    }
  }
  // A "-" inside a list is looked up as a file name, since only operands are compared with it.
  const auto add = [&](const Text& path) { addOperand(path, recursive, out); };
  const auto problem = [&](const Text& text) { out.problems.push_back(text); };
  if (!operands.filesFrom.empty()) {
    out.refusal = readPathList(operands.filesFrom, ListSeparator::Line, add, problem);
    if (out.refusal) return out;
  }
  if (!operands.files0From.empty()) {
    readPathList(operands.files0From, ListSeparator::Nul, add, problem);
  }
  return out;
}

}  // namespace tessvar::cli
