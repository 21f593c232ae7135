/*
 * Writes and reads single CSV records, so that the fields given to csvRecord come back unchanged
 * from parseCsvRecord. An empty list is the exception: it becomes an empty record, which reads as
 * one empty field.
 */
#include "export/csv_rows.h"

#include "base/result_table.h"
#include "base/ui_text.h"

namespace tessvar {
namespace {

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string csvHeaderRow() {
  // The order is a contract: the check-file reader takes cells 1 and 2 as digests and cell 6 as
  // the path.
  static constexpr UiText kTitles[kResultColumnCount] = {
      UiText::ColumnName,     UiText::ColumnMd5,     UiText::ColumnSha1, UiText::ColumnSize,
      UiText::ColumnModified, UiText::ColumnVersion, UiText::ColumnPath,
  };
  std::vector<std::string> titles;
  for (UiText title : kTitles) titles.emplace_back(uiTextUtf8(title));
  return csvRecord(titles);
}

std::string csvRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += csvField(fields[i]);
  }
  return out;
}

std::optional<std::vector<std::string>> parseCsvRecord(std::string_view record) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    // Taken anew for each character, since emplace_back may move the fields.
    std::string& field = fields.back();
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < record.size() && record[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
        // A closing quote must end its field: "a"b is refused, while "a",b gives two fields.
        if (i + 1 < record.size() && record[i + 1] != ',') return std::nullopt;
      }
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == '"') {
      return std::nullopt;
    } else {
      field += c;
    }
  }
  if (quoted) return std::nullopt;
  return fields;
}

}  // namespace tessvar
