#include "cli/binary_stdio.h"

namespace tessvar::cli {

// POSIX streams are bytes already.
void useBinaryStdio() {}

}  // namespace tessvar::cli
