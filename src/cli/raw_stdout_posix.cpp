#include <unistd.h>

#include <cerrno>

#include "cli/raw_stdout.h"

namespace tessvar::cli {

int writeStandardOutput(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int closeStandardOutput() { return ::close(STDOUT_FILENO) == 0 || errno == EINTR ? 0 : errno; }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

}  // namespace tessvar::cli
