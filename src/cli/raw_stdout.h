#pragma once
// Standard output through the system's own calls, bypassing the C library's buffer, so that
// each write the program makes reaches the system as one call.

#include <cstddef>

namespace tessvar::cli {

// Writes all `size` bytes, retrying after short writes and interruptions; 0, or the error
// number of the failure. Where standard output is a pipe or FIFO (POSIX), the bytes go out under
// a record lock on it that every ffp writing there takes, so no other ffp's bytes come between
// them whatever their length; where the system refuses the lock, they go out as without it.
// Main thread.
int writeStandardOutput(const char* data, std::size_t size);

// Closes standard output; 0, or the error number the system gave. Main thread, once.
int closeStandardOutput();

// True when standard output is a terminal. Any thread.
bool standardOutputIsTerminal();

}  // namespace tessvar::cli
