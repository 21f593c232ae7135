/*
 * Formats one result row as a block of labelled lines, as a single labelled line or as a rule
 * line. The overloads that take a table copy the row with rowCells and pass it on, so rows in a
 * table and detached rows come out alike. Both labelled forms put the SHA-256 right after the
 * SHA-1 and drop it, label included, when it is empty.
 */
#include "formats/row_layouts.h"

#include "base/ui_text.h"

namespace tessvar {
namespace {

const Text& cell(const ResultRow& cells, ResultColumn column) {
  return cells[static_cast<std::size_t>(columnIndex(column))];
}

}  // namespace

ResultRow rowCells(const ResultTable& table, std::int32_t row) {
  ResultRow cells;
  for (std::int32_t column = 0; column < kTableColumnCount; ++column) {
    cells[static_cast<std::size_t>(column)] = table.cellText(row, column);
  }
  return cells;
}

Text formatRowLines(const ResultRow& cells) {
  struct Line {
    UiText label;
    ResultColumn column;
  };
  // The order here is the order of the lines. The version is not listed, so only the one-line form
  // shows it.
  static constexpr Line kLines[] = {
      {UiText::LabelName, ResultColumn::Name},         {UiText::LabelMd5, ResultColumn::Md5},
      {UiText::LabelSha1, ResultColumn::Sha1},         {UiText::LabelSize, ResultColumn::Size},
      {UiText::LabelModified, ResultColumn::Modified}, {UiText::LabelPath, ResultColumn::Path},
  };
  Text text;
  for (const Line& line : kLines) {
    text += uiText(line.label);
    text += cell(cells, line.column);
    text += kLineEnd;
    if (line.column == ResultColumn::Sha1) {
      // Only a row that has a SHA-256 shows its line, so that rows without one read as ever.
      const Text& sha256 = cell(cells, ResultColumn::Sha256);
      if (!sha256.empty()) {
        text += uiText(UiText::LabelSha256);
        text += sha256;
        text += kLineEnd;
      }
    }
  }
  return text;
}

Text formatRowLines(const ResultTable& table, std::int32_t row) {
  return formatRowLines(rowCells(table, row));
}

Text formatRowOneLine(const ResultRow& cells) {
  // Indexed by column number: the label at position n is written before cells[n], so this order
  // must follow that of the result columns.
  static constexpr UiText kLabels[kResultColumnCount] = {
      UiText::LabelName,     UiText::LabelMd5,     UiText::LabelSha1,     UiText::LabelSize,
      UiText::LabelModified, UiText::LabelVersion, UiText::LabelFilePath,
  };
  Text text;
  for (std::size_t column = 0; column < std::size(kLabels); ++column) {
    if (column > 0) text += uiText(UiText::FieldSeparator);
    text += uiText(kLabels[column]);
    text += cells[column];
    if (column == static_cast<std::size_t>(columnIndex(ResultColumn::Sha1))) {
      const Text& sha256 = cell(cells, ResultColumn::Sha256);
      if (!sha256.empty()) {
        // Brings its own separator in front; the next column adds the one behind it.
        text += uiText(UiText::FieldSeparator) + uiText(UiText::LabelSha256) + sha256;
      }
    }
  }
  text += kLineEnd;
  return text;
}

Text formatRowOneLine(const ResultTable& table, std::int32_t row) {
  return formatRowOneLine(rowCells(table, row));
}

// Unlike the labelled forms, this adds no line end, so a caller writing several rules has to
// separate them.
Text formatRuleLine(const ResultRow& cells) {
  return cell(cells, ResultColumn::Md5) + uiText(UiText::RuleMiddle) +
         cell(cells, ResultColumn::Name);
}

Text formatRuleLine(const ResultTable& table, std::int32_t row) {
  return formatRuleLine(rowCells(table, row));
}

}  // namespace tessvar
