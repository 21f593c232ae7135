#pragma once
// The data on standard input as one row, as md5sum reads "-": the engine reads files by path,
// so the data is read and hashed here.

#include <optional>

#include "base/result_table.h"
#include "base/text.h"
#include "cli/console_host.h"
#include "scan/file_facts.h"

namespace tessvar::cli {

// Reads standard input to its end and appends its row: name and path "-", the digests that
// `options` want, the number of bytes, the time of the file behind it (the fallback time for a
// pipe or a terminal) and no version text. The reason when it cannot be read, and no row then.
// Main thread.
std::optional<Text> appendStandardInputRow(ResultTable& table, const ConsoleOptions& options);

// The last-write time of the regular file on standard input, or the fallback time. Main thread.
LocalDateTime standardInputTime();

}  // namespace tessvar::cli
