#include "cli/checked_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace tessvar::cli {

void ignoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void CheckedOutput::write(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) fail(errno);
}

bool CheckedOutput::close() {
  errno = 0;
  if (std::fflush(stdout) != 0) fail(errno);
  // The close can be the first to learn of a failure (a file system that reports at close).
  errno = 0;
  if (std::fclose(stdout) != 0) fail(errno);
  return !failed_;
}

void CheckedOutput::fail(int error) {
  if (failed_) return;
  failed_ = true;
  if (error == EPIPE) return;
  std::fprintf(stderr, "ffp: write error: %s\n",
               error != 0 ? std::strerror(error) : "output incomplete");
}

}  // namespace tessvar::cli
