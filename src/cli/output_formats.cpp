#include "cli/output_formats.h"

#include "base/ascii_case.h"
#include "cli/script_formats.h"
#include "export/row_layouts.h"
#include "export/sum_names.h"

namespace tessvar::cli {
std::optional<OutputFormat> parseOutputFormat(std::string_view name) {
  if (name == "lines") return OutputFormat::Lines;
  if (name == "oneline") return OutputFormat::OneLine;
  if (name == "kelm") return OutputFormat::Kelm;
  if (name == "md5sum") return OutputFormat::Md5sum;
  if (name == "sha1sum") return OutputFormat::Sha1sum;
  if (name == "bsd") return OutputFormat::Bsd;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

std::string checksumLine(const Text& digest, const Text& path) {
  const EscapedName name = escapeSumName(path);
  std::string line;
  if (name.escaped) line += '\\';
  line += inAsciiCase(digest, true);
  line += "  ";
  line += name.text;
  line += '\n';
  return line;
}

std::string formatHeader(OutputFormat format) {
  return format == OutputFormat::Csv ? csvHeader() : std::string();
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
      case OutputFormat::Bsd:
        out += bsdTagLines(table, row);
        break;
      case OutputFormat::Csv:
        out += csvRecord(table, row);
        break;
      case OutputFormat::Json:
        out += jsonLine(table, row);
        break;
      case OutputFormat::Lines:
        break;
    }
  }
  return out;
}

}  // namespace tessvar::cli
