/*
 * Dates standard input from what the C runtime reports for descriptor 0, or yields the defaults
 * when that is no regular file.
 */
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>

#include "cli/standard_input_row.h"

namespace tessvar::cli {

StandardInputTime standardInputTime() {
  struct _stat64 facts {};
  std::tm parts{};
  if (_fstat64(0, &facts) != 0 || (facts.st_mode & _S_IFMT) != _S_IFREG ||
      localtime_s(&parts, &facts.st_mtime) != 0) {
    return {};
  }
  // tm counts years from 1900 and months from 0: 124 and 4 mean May 2024.
  return {{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
           parts.tm_sec},
          std::chrono::system_clock::time_point(std::chrono::seconds(facts.st_mtime))};
}

}  // namespace tessvar::cli
