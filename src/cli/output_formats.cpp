#include "cli/output_formats.h"

#include "base/ascii_case.h"
#include "export/row_layouts.h"

namespace tessvar::cli {
std::optional<OutputFormat> parseOutputFormat(std::string_view name) {
  if (name == "lines") return OutputFormat::Lines;
  if (name == "oneline") return OutputFormat::OneLine;
  if (name == "kelm") return OutputFormat::Kelm;
  if (name == "md5sum") return OutputFormat::Md5sum;
  if (name == "sha1sum") return OutputFormat::Sha1sum;
  return std::nullopt;
}

std::string checksumLine(const Text& digest, const Text& path) {
  std::string escaped;
  bool needsEscape = false;
  for (char c : path) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        needsEscape = true;
        break;
      case '\n':
        escaped += "\\n";
        needsEscape = true;
        break;
      case '\r':
        escaped += "\\r";
        needsEscape = true;
        break;
      default:
        escaped += c;
    }
  }
  std::string line;
  if (needsEscape) line += '\\';
  line += inAsciiCase(digest, true);
  line += "  ";
  line += escaped;
  line += '\n';
  return line;
}

std::string formatRows(const ResultTable& table, OutputFormat format, const Text& textView) {
  if (format == OutputFormat::Lines) return textView;
  std::string out;
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    const Text path = table.cellText(row, columnIndex(ResultColumn::Path));
    switch (format) {
      case OutputFormat::OneLine:
        out += formatRowOneLine(table, row);
        break;
      case OutputFormat::Kelm:
        out += formatRuleLine(table, row) + "\r\n";
        break;
      case OutputFormat::Md5sum: {
        const Text digest = table.cellText(row, columnIndex(ResultColumn::Md5));
        if (!digest.empty()) out += checksumLine(digest, path);
        break;
      }
      case OutputFormat::Sha1sum: {
        const Text digest = table.cellText(row, columnIndex(ResultColumn::Sha1));
        if (!digest.empty()) out += checksumLine(digest, path);
        break;
      }
      case OutputFormat::Lines:
        break;
    }
  }
  return out;
}

}  // namespace tessvar::cli
