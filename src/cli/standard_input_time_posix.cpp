#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "cli/standard_input_row.h"

namespace tessvar::cli {

LocalDateTime standardInputTime() {
  struct stat facts {};
  std::tm parts{};
  if (::fstat(STDIN_FILENO, &facts) != 0 || !S_ISREG(facts.st_mode) ||
      ::localtime_r(&facts.st_mtime, &parts) == nullptr) {
    return kFallbackModifiedTime;
  }
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace tessvar::cli
