#pragma once
// Standard input and output as bytes: the layouts carry their own line ends, and a check text
// must reach the parser as it was written.

namespace tessvar::cli {

// Puts standard input and output in binary mode where the platform translates line ends.
// Main thread, before any input or output.
void useBinaryStdio();

// False when the program was started with standard input closed: the next file opened would
// then take its number, and reading standard input would read that file. Main thread.
bool standardInputOpen();

}  // namespace tessvar::cli
