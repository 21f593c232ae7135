#include "cli/path_operands.h"

#include "cli/native_path.h"
#include "cli/path_lists.h"
#include "scan/file_facts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tessvar::cli {
namespace {

namespace fs = std::filesystem;

// Appends the files beneath `folder`, each folder's entries in name order, depth first.
void addFolder(const fs::path& folder, ExpandedPaths& out) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(*it);
  }
  if (error) {
    out.problems.push_back(fromNativePath(folder) + ": " + error.message());
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& entry : entries) {
    std::error_code kindError;
    // A link to a folder is not descended into, so no link can lead the walk in a loop.
    if (entry.is_directory(kindError) && !entry.is_symlink(kindError)) {
      addFolder(entry.path(), out);
    } else if (entry.is_symlink(kindError) && !entry.exists(kindError)) {
      out.notes.push_back(entry.path().string() + ": broken link");
    } else {
      out.paths.push_back(fromNativePath(entry.path()));
    }
  }
}

void addOperand(const std::string& operand, bool recursive, ExpandedPaths& out) {
  std::error_code error;
  const fs::path path = toNativePath(operand);
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    std::error_code linkError;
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
      addFolder(path, out);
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

ExpandedPaths expandOperands(const PathOperands& operands, bool recursive) {
  ExpandedPaths out;
  for (const std::string& operand : operands.operands) {
    if (operand == "-") {
      out.standardInputAt.push_back(out.paths.size());
    } else {
      addOperand(operand, recursive, out);
    }
  }
  const auto add = [&](const Text& path) { addOperand(path, recursive, out); };
  const auto problem = [&](const Text& text) { out.problems.push_back(text); };
  if (!operands.filesFrom.empty()) {
    readPathList(operands.filesFrom, ListSeparator::Line, add, problem);
  }
  if (!operands.files0From.empty()) {
    readPathList(operands.files0From, ListSeparator::Nul, add, problem);
  }
  return out;
}

}  // namespace tessvar::cli
