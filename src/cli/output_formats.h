#pragma once
// The layouts in which the command line prints the result rows.

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "scan/file_record.h"

namespace tessvar::cli {

enum class OutputFormat { Lines, OneLine, Kelm, Md5sum, Sha1sum, Bsd, Csv, Json };

// The format named `name` ("lines", "oneline", "kelm", "md5sum", "sha1sum", "bsd", "csv",
// "json"). Any thread.
std::optional<OutputFormat> parseOutputFormat(std::string_view name);

// What `format` prints once before the rows: the CSV header row, or nothing. Any thread.
std::string formatHeader(OutputFormat format);

// The row of `record` in `format`, digests in the case asked for where the layout shows the
// window's cells ("lines" prints the record's block of the text view). Any thread.
std::string formatRecord(const FileRecord& record, OutputFormat format, bool lowercase);

// One line that md5sum -c and sha1sum -c accept: digest, two spaces, path; a path holding a
// backslash, CR or LF is escaped the way those programs escape it. Any thread.
std::string checksumLine(const Text& digest, const Text& path);

}  // namespace tessvar::cli
