#pragma once
// Result records in the layouts that scripts read: BSD tags, CSV and JSON lines.

#include <optional>
#include <string>

#include "scan/file_record.h"

namespace tessvar::cli {

// "MD5 (path) = digest" and "SHA1 (path) = digest" lines for the digests the record holds,
// lowercase; a path holding a backslash or line break is escaped as in sum lines. Any thread.
std::string bsdTagLines(const FileRecord& record);

// The CSV header row: the seven column titles (and SHA256 after them when `withSha256`),
// UTF-8, CR LF. Any thread.
std::string csvHeader(bool withSha256 = false);

// One CSV record of the row's seven cells (and its SHA-256 after them when `withSha256`;
// digests in the case asked for) in UTF-8, quoted
// where a cell needs it, CR LF; bytes of a name that are not UTF-8 are escaped as
// encodeCsvCell says. Any thread.
std::string csvRecord(const FileRecord& record, bool lowercase, bool withSha256 = false);

// One JSON object on one line: name, md5, sha1, and sha256 when `withSha256` (null when not
// computed, else in the case asked for), size, mtime, version, path. A name or path that is not
// valid UTF-8 gets a "name_bytes"/"path_bytes" member with its bytes in hex beside the readable
// form. Any thread.
std::string jsonLine(const FileRecord& record, bool lowercase, bool withSha256 = false);

// The record's last write as ISO 8601 local time with the offset in force then
// ("2024-05-06T07:08:09+08:00"); nothing when the system gave no time. Any thread.
std::optional<std::string> isoLocalTime(const FileRecord& record);

}  // namespace tessvar::cli
