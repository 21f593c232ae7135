#pragma once
// The data on standard input as one row, as md5sum reads "-": the engine reads files by path,
// so the data is read and hashed here.

#include <optional>

#include "base/text.h"
#include "cli/console_host.h"
#include "scan/file_record.h"

namespace tessvar::cli {

// Reads standard input to its end and makes its record in `record`: name and path "-", the
// digests that `options` want, the number of bytes, the time of the file behind it (the
// fallback time for a pipe or a terminal) and no version text. The reason when it cannot be
// read, and `record` is then left as it was. Main thread.
std::optional<Text> readStandardInputRecord(const ConsoleOptions& options, FileRecord& record);

// The last write of the regular file on standard input, in local time and as a point in time;
// the fallback time and nothing for a pipe or a terminal.
struct StandardInputTime {
  LocalDateTime local = kFallbackModifiedTime;
  std::optional<std::chrono::system_clock::time_point> at;
};

// The time of the file on standard input. Main thread.
StandardInputTime standardInputTime();

}  // namespace tessvar::cli
