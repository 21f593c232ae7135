/*
 * Splits the command line and sorts its operands into files to scan, sum files to verify and names
 * without an ANSI path. Each operand goes through fullPath and then ansiPathFor; a file to scan
 * must also get an empty answer from passedOverReason, a test that sum files skip.
 */
#include "app/win32/command_line_files.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "app/win32/wide_path.h"
#include "scan/file_facts.h"

namespace tessvar::win32 {
namespace {

// `operand` as a full path; as given when the system cannot make one.
std::wstring fullPath(const std::wstring& operand) {
  // Without a buffer the call counts the terminating null, with one it does not: C:\a.txt gives 9
  // here and 8 below, hence the resize.
  const DWORD needed = GetFullPathNameW(operand.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return operand;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(operand.c_str(), needed, full.data(), nullptr);
  // The path can outgrow the buffer if the current folder changes between the two calls.
  if (length == 0 || length >= needed) return operand;
  full.resize(length);
  return full;
}

}  // namespace

CommandLineFiles commandLineFiles(std::wstring_view commandLine) {
  CommandLineFiles files;
  const std::wstring line(commandLine);
  int count = 0;
  LPWSTR* operands = CommandLineToArgvW(line.c_str(), &count);
  if (operands == nullptr) return files;
  bool optionsEnded = false;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view operand = operands[i];
    if (!optionsEnded && operand == L"--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && operand == L"--check") {
      // An empty name is not consumed here; the next round meets it and drops it as an empty
      // operand.
      if (i + 1 >= count || operands[i + 1][0] == L'\0') {
        std::fprintf(stderr, "tessvar: --check: no sum file named\n");
        continue;
      }
      const std::wstring path = fullPath(operands[++i]);
      if (auto ansi = ansiPathFor(path)) {
        files.sumFiles.push_back(std::move(*ansi));
      } else {
        files.unusable.push_back(displayTextFor(path));
      }
      continue;
    }
    if (operand.empty()) continue;
    const std::wstring path = fullPath(operands[i]);
    if (auto ansi = ansiPathFor(path)) {
      // Passed over as a drop would be, but named, as ffp names them.
      if (const Text reason = passedOverReason(*ansi); !reason.empty()) {
        std::fprintf(stderr, "tessvar: %s: %s\n", ansi->c_str(), reason.c_str());
        continue;
      }
      files.paths.push_back(std::move(*ansi));
    } else {
      files.unusable.push_back(displayTextFor(path));
    }
  }
  LocalFree(operands);
  return files;
}

}  // namespace tessvar::win32
