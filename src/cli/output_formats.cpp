/*
 * Turns one file record into the text of a chosen layout. parseOutputFormat yields the value by
 * which formatHeader and formatRecord pick their branch. The checksum layouts build their line
 * here through checksumLine; the others pass on the record, or the cells recordCells makes of it.
 * No state is kept between calls.
 */
#include "cli/output_formats.h"

#include "base/ascii_case.h"
#include "cli/script_formats.h"
#include "formats/row_layouts.h"
#include "formats/sum_names.h"
#include "formats/text_view.h"
#include "results/record_cells.h"

namespace tessvar::cli {
// The match is exact and case-sensitive: "csv" is found, "CSV" gives nullopt.
std::optional<OutputFormat> parseOutputFormat(std::string_view name) {
  if (name == "lines") return OutputFormat::Lines;
  if (name == "oneline") return OutputFormat::OneLine;
  if (name == "kelm") return OutputFormat::Kelm;
  if (name == "md5sum") return OutputFormat::Md5sum;
  if (name == "sha1sum") return OutputFormat::Sha1sum;
  if (name == "sha256sum") return OutputFormat::Sha256sum;
  if (name == "bsd") return OutputFormat::Bsd;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

std::string checksumLine(const Text& digest, const Text& path) {
  const EscapedName name = escapeSumName(path);
  std::string line;
  // The leading backslash marks the name as escaped, so a path such as a\b gives a line that
  // starts with one.
  if (name.escaped) line += '\\';
  line += inAsciiCase(digest, true);
  line += "  ";
  line += name.text;
  line += '\n';
  return line;
}

std::string formatHeader(OutputFormat format, bool withSha256) {
  return format == OutputFormat::Csv ? csvHeader(withSha256) : std::string();
}

std::string formatRecord(const FileRecord& record, OutputFormat format, bool lowercase,
                         bool withSha256) {
  switch (format) {
    case OutputFormat::Lines:
      return textViewBlock(recordCells(record, lowercase));
    case OutputFormat::OneLine:
      return formatRowOneLine(recordCells(record, lowercase));
    case OutputFormat::Kelm:
      return formatRuleLine(recordCells(record, lowercase)) + "\r\n";
    case OutputFormat::Md5sum:
      // A record without this digest yields no line at all, not one with an empty digest field.
      // The `true` below is fixed, so `lowercase` has no effect on the checksum layouts.
      if (!record.digest(DigestKind::md5)) return std::string();
      return checksumLine(record.digestText(DigestKind::md5, true), record.path);
    case OutputFormat::Sha1sum:
      if (!record.digest(DigestKind::sha1)) return std::string();
      return checksumLine(record.digestText(DigestKind::sha1, true), record.path);
    case OutputFormat::Sha256sum:
      if (!record.digest(DigestKind::sha256)) return std::string();
      return checksumLine(record.digestText(DigestKind::sha256, true), record.path);
    case OutputFormat::Bsd:
      return bsdTagLines(record);
    case OutputFormat::Csv:
      return csvRecord(record, lowercase, withSha256);
    case OutputFormat::Json:
      return jsonLine(record, lowercase, withSha256);
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return std::string();
}

}  // namespace tessvar::cli
