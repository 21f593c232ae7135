/*
 * Lays out one table row as text in three forms: a block of labelled lines, a single labelled
 * line, and a rule made of MD5 and name. Labels come from the UI texts and values from the table's
 * cells. In the labelled forms an empty cell keeps its label, except SHA-256, which drops out with
 * its label.
 */
#include "export/row_layouts.h"

#include "base/ui_text.h"

namespace tessvar {
namespace {

Text cell(const ResultTable& table, std::int32_t row, ResultColumn column) {
  return table.cellText(row, columnIndex(column));
}

}  // namespace

Text formatRowLines(const ResultTable& table, std::int32_t row) {
  struct Line {
    UiText label;
    ResultColumn column;
  };
  // Path stays last because the check-file reader closes a block at its path line; the version has
  // no line here.
  static constexpr Line kLines[] = {
      {UiText::LabelName, ResultColumn::Name},         {UiText::LabelMd5, ResultColumn::Md5},
      {UiText::LabelSha1, ResultColumn::Sha1},         {UiText::LabelSize, ResultColumn::Size},
      {UiText::LabelModified, ResultColumn::Modified}, {UiText::LabelPath, ResultColumn::Path},
  };
  Text text;
  for (const Line& line : kLines) {
    text += uiText(line.label);
    text += cell(table, row, line.column);
    text += kLineEnd;
    if (line.column == ResultColumn::Sha1) {
      // Only a row that has a SHA-256 shows its line, so that rows without one read as ever.
      const Text sha256 = cell(table, row, ResultColumn::Sha256);
      if (!sha256.empty()) {
        text += uiText(UiText::LabelSha256);
        text += sha256;
        text += kLineEnd;
      }
    }
  }
  return text;
}

Text formatRowOneLine(const ResultTable& table, std::int32_t row) {
  // Indexed by column number, so the order must follow the table's columns.
  static constexpr UiText kLabels[kResultColumnCount] = {
      UiText::LabelName,     UiText::LabelMd5,     UiText::LabelSha1,     UiText::LabelSize,
      UiText::LabelModified, UiText::LabelVersion, UiText::LabelFilePath,
  };
  Text text;
  for (std::int32_t column = 0; column < kResultColumnCount; ++column) {
    if (column > 0) text += uiText(UiText::FieldSeparator);
    text += uiText(kLabels[column]);
    text += table.cellText(row, column);
    // SHA-256 is not among the columns this loop visits, so it is added here, between SHA1 and
    // size, where the check-file reader looks for it.
    if (column == columnIndex(ResultColumn::Sha1)) {
      const Text sha256 = cell(table, row, ResultColumn::Sha256);
      if (!sha256.empty()) {
        text += uiText(UiText::FieldSeparator) + uiText(UiText::LabelSha256) + sha256;
      }
    }
  }
  text += kLineEnd;
  return text;
}

// The result has no line end, unlike the other two forms.
Text formatRuleLine(const ResultTable& table, std::int32_t row) {
  return cell(table, row, ResultColumn::Md5) + uiText(UiText::RuleMiddle) +
         cell(table, row, ResultColumn::Name);
}

}  // namespace tessvar
