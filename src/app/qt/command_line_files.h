#pragma once
// The files named on the desktop program's command line, as a drop would list them.

#include <vector>

#include "base/text.h"

namespace tessvar::qt {

// The operands after the program name (what Qt has not taken as its own options), in their
// order, each made a full path against the current folder; the bytes of a name are kept as
// given. An operand the scan would pass over (missing, a folder, a FIFO) is left out and named
// on standard error with the reason. Empty without operands. Any thread.
std::vector<Text> commandLineFiles(int argc, char** argv);

}  // namespace tessvar::qt
