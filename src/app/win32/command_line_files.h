#pragma once
// The files named on the Windows program's command line ("Send To", "Open with"), as a drop of
// them would hand them over.

#include <string_view>
#include <vector>

#include "base/text.h"

namespace tessvar::win32 {

struct CommandLineFiles {
  std::vector<Text> paths;     // full ANSI paths the scan opens, in the command line's order
  std::vector<Text> unusable;  // names with no such path, as shown to the user
  std::vector<Text> sumFiles;  // full ANSI paths of the sum files to verify ("--check FILE")
};

// The operands after the program's own name in `commandLine` (the wide command line), each made
// a full path against the current folder and then an ANSI path: exact where every character is
// in the code page, else the short 8.3 form. An operand the scan would pass over (missing, a
// folder, a device) is left out and named on standard error with the reason. "--check FILE"
// names a sum file to verify instead (kept even when missing: the check says why it cannot
// read it); after "--" every operand is a file, however it begins. Any thread.
CommandLineFiles commandLineFiles(std::wstring_view commandLine);

}  // namespace tessvar::win32
