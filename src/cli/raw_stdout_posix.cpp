#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/raw_stdout.h"

namespace tessvar::cli {
namespace {

// Whether writes take the lock of the pipe that standard output is: looked at on the first
// write, and given up for good once the system refuses the lock.
enum class PipeLock { Unknown, Take, None };
PipeLock pipeLock = PipeLock::Unknown;

// A record lock belongs to the process, so it keeps out the other processes that write through
// a descriptor they inherited (the children of xargs -P share one open pipe); a lock of the
// open file (flock, OFD locks) would not.
bool setPipeLock(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole pipe
  while (::fcntl(STDOUT_FILENO, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

int writeAll(const char* data, std::size_t size) {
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

}  // namespace

int writeStandardOutput(const char* data, std::size_t size) {
  if (pipeLock == PipeLock::Unknown) {
    struct stat output {};
    pipeLock = ::fstat(STDOUT_FILENO, &output) == 0 && S_ISFIFO(output.st_mode) ? PipeLock::Take
                                                                                : PipeLock::None;
  }
  if (pipeLock == PipeLock::Take && !setPipeLock(F_WRLCK)) pipeLock = PipeLock::None;
  const int error = writeAll(data, size);
  if (pipeLock == PipeLock::Take) setPipeLock(F_UNLCK);
  return error;
}

int closeStandardOutput() { return ::close(STDOUT_FILENO) == 0 || errno == EINTR ? 0 : errno; }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

}  // namespace tessvar::cli
