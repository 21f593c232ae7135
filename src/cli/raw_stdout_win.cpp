/*
 * Writes to descriptor 1 through the C runtime's low-level calls, looping until every byte is out
 * or a call fails.
 */
#include <io.h>

#include <cerrno>
#include <climits>

#include "cli/raw_stdout.h"

namespace tessvar::cli {

int writeStandardOutput(const char* data, std::size_t size) {
  while (size > 0) {
    // _write returns its count as an int, so 3,000,000,000 bytes are offered as 2,147,483,647
    // first and the remainder after.
    const unsigned int piece = size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
    const int written = _write(1, data, piece);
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

int closeStandardOutput() { return _close(1) == 0 ? 0 : errno; }

bool standardOutputIsTerminal() { return _isatty(1) != 0; }

}  // namespace tessvar::cli
