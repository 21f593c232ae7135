#pragma once
// Standard input and output as bytes: the layouts carry their own line ends, and a check text
// must reach the parser as it was written.

namespace tessvar::cli {

// Puts standard input and output in binary mode where the platform translates line ends.
// Main thread, before any input or output.
void useBinaryStdio();

}  // namespace tessvar::cli
