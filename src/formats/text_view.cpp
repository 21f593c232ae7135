/*
 * Joins labelled row lines and separator lines into text, for one row or a whole table, and hands
 * the view the whole in one piece.
 */
#include "formats/text_view.h"

#include "base/ui_text.h"
#include "formats/row_layouts.h"

namespace tessvar {

Text textViewBlock(const ResultRow& cells) {
  Text text = formatRowLines(cells);
  text += uiText(UiText::TextViewSeparator);
  text += kLineEnd;
  return text;
}

Text buildTextViewText(const ResultTable& table) {
  const std::int32_t rows = table.rowCount();
  Text text;
  for (std::int32_t row = 0; row < rows; ++row) {
    // Each block is put together as in textViewBlock, so a change to one belongs in both.
    text += formatRowLines(table, row);
    text += uiText(UiText::TextViewSeparator);
    text += kLineEnd;
  }
  return text;
}

void rebuildTextView(const ResultTable& table, ScanView& view) {
  view.setTextViewText(buildTextViewText(table));
}

}  // namespace tessvar
