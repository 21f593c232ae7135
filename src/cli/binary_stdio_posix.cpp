#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cli/binary_stdio.h"

namespace tessvar::cli {

// POSIX streams are bytes already.
void useBinaryStdio() {}

bool standardInputOpen() { return fcntl(STDIN_FILENO, F_GETFD) != -1 || errno != EBADF; }

}  // namespace tessvar::cli
