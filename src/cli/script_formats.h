#pragma once
// Result rows in the layouts that scripts read: BSD tags, CSV and JSON lines.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result_table.h"
#include "base/text.h"

namespace tessvar::cli {

// "MD5 (path) = digest" and "SHA1 (path) = digest" lines for the digests the row holds,
// lowercase; a path holding a backslash or line break is escaped as in sum lines. The table's
// thread.
std::string bsdTagLines(const ResultTable& table, std::int32_t row);

// The CSV header row: the seven column titles, UTF-8, CR LF. Any thread.
std::string csvHeader();

// One CSV record of the row's seven cells in UTF-8, quoted where a cell needs it, CR LF; bytes
// of a name that are not UTF-8 are escaped as encodeCsvCell says. The table's thread.
std::string csvRecord(const ResultTable& table, std::int32_t row);

// One JSON object on one line: name, md5, sha1 (null when not computed), size, mtime, version,
// path. A name or path that is not valid UTF-8 gets a "name_bytes"/"path_bytes" member with its
// bytes in hex beside the readable form. The table's thread.
std::string jsonLine(const ResultTable& table, std::int32_t row);

// "year-month-day hour:minute:second" local time as ISO 8601 with the offset in force then
// ("2024-05-06T07:08:09+08:00"); nothing when the text is no such time. Any thread.
std::optional<std::string> isoLocalTime(const std::string& shownTime);

}  // namespace tessvar::cli
