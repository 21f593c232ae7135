#pragma once
// The files named on the desktop program's command line, as a drop would list them, and the
// sum files it is asked to verify.

#include <vector>

#include "base/text.h"

namespace tessvar::qt {

struct CommandLineFiles {
  std::vector<Text> paths;     // files to scan, full paths in the command line's order
  std::vector<Text> sumFiles;  // sum files to verify ("--check FILE"), full paths
};

// The operands after the program name (what Qt has not taken as its own options), in their
// order, each made a full path against the current folder; the bytes of a name are kept as
// given. An operand the scan would pass over (missing, a folder, a FIFO) is left out and named
// on standard error with the reason. "--check FILE" names a sum file to verify instead (kept
// even when missing: the check says why it cannot read it); after "--" every operand is a file,
// however it begins. Empty without operands. Any thread.
CommandLineFiles commandLineFiles(int argc, char** argv);

}  // namespace tessvar::qt
