#include "cli/path_operands.h"

#include "cli/folder_walk.h"
#include "cli/native_path.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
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
      out.notes.push_back(operand + ": is a folder, passed over (-r scans the files in it)");
    }
    return;
  }
  out.paths.push_back(operand);
}

}  // namespace

std::vector<FileIdentity> listedIdentitiesOf(const ExpandedPaths& expanded) {
  if (expanded.listed.empty()) return {};
  std::vector<FileIdentity> identities(expanded.paths.size());
  for (const auto& [index, identity] : expanded.listed) {
    if (index < identities.size()) identities[index] = identity;
  }
  return identities;
}

ExpandedPaths expandOperands(const std::vector<std::string>& operands, bool recursive) {
  ExpandedPaths out;
  for (const std::string& operand : operands) {
    if (operand != "-") {
      addOperand(operand, recursive, out);
      continue;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) addOperand(line, recursive, out);
    }
  }
  return out;
}

}  // namespace tessvar::cli
