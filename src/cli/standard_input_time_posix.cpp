/*
 * Dates standard input by fstat on its descriptor, taking the local parts and the point in time
 * from the same last write; anything but a regular file yields the defaults.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "cli/standard_input_row.h"

namespace tessvar::cli {

StandardInputTime standardInputTime() {
  struct stat facts {};
  std::tm parts{};
  if (::fstat(STDIN_FILENO, &facts) != 0 || !S_ISREG(facts.st_mode) ||
      ::localtime_r(&facts.st_mtime, &parts) == nullptr) {
    return {};
  }
  // The nanoseconds reach only the point in time, cut to the clock's own tick.
  const auto since1970 =
      std::chrono::seconds(facts.st_mtim.tv_sec) + std::chrono::nanoseconds(facts.st_mtim.tv_nsec);
  return {{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
           parts.tm_sec},
          std::chrono::system_clock::time_point(
              std::chrono::duration_cast<std::chrono::system_clock::duration>(since1970))};
}

}  // namespace tessvar::cli
