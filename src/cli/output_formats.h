#pragma once
// The layouts in which the command line prints the result rows.

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "scan/file_record.h"

namespace tessvar::cli {

enum class OutputFormat { Lines, OneLine, Kelm, Md5sum, Sha1sum, Sha256sum, Bsd, Csv, Json };

// The format named `name` ("lines", "oneline", "kelm", "md5sum", "sha1sum", "sha256sum", "bsd",
// "csv", "json"). Any thread.
std::optional<OutputFormat> parseOutputFormat(std::string_view name);

// What `format` prints once before the rows: the CSV header row (with the SHA256 title after
// the seven when `withSha256`), or nothing. Any thread.
std::string formatHeader(OutputFormat format, bool withSha256 = false);

// The row of `record` in `format`, digests in the case asked for where the layout shows the
// window's cells ("lines" prints the record's block of the text view). `withSha256` gives CSV
// and JSON their SHA-256 field; the other layouts show a SHA-256 wherever the record has one.
// Any thread.
std::string formatRecord(const FileRecord& record, OutputFormat format, bool lowercase,
                         bool withSha256 = false);

// One line that md5sum -c, sha1sum -c and sha256sum -c accept: digest, two spaces, path; a path
// holding a backslash, CR or LF is escaped the way those programs escape it. Any thread.
std::string checksumLine(const Text& digest, const Text& path);

}  // namespace tessvar::cli
