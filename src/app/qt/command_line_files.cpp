#include "app/qt/command_line_files.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "scan/file_facts.h"

namespace tessvar::qt {
namespace {

// A full path from the bytes of `operand`: relative ones go under the current folder with their
// leading "./" dropped; nothing else is rewritten, so ".." keeps its meaning past symbolic links.
Text fullPath(std::string_view operand) {
  if (operand.starts_with('/')) return Text(operand);
  while (operand.starts_with("./")) {
    operand.remove_prefix(2);
    while (operand.starts_with('/')) operand.remove_prefix(1);
  }
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (error) return Text(operand);
  return (current / std::string(operand)).native();
}

}  // namespace

CommandLineFiles commandLineFiles(int argc, char** argv) {
  CommandLineFiles files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view operand(argv[i]);
    if (!optionsEnded && operand == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && operand == "--check") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::fprintf(stderr, "tessvar: --check: no sum file named\n");
        ++i;
        continue;
      }
      files.sumFiles.push_back(fullPath(argv[++i]));
      continue;
    }
    if (operand.empty()) continue;
    Text path = fullPath(operand);
    // Passed over as a drop would be, but named, as ffp names them.
    if (const Text reason = passedOverReason(path); !reason.empty()) {
      std::fprintf(stderr, "tessvar: %s: %s\n", argv[i], reason.c_str());
      continue;
    }
    files.paths.push_back(std::move(path));
  }
  return files;
}

}  // namespace tessvar::qt
