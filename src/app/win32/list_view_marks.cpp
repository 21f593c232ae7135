/*
 * Shows verdicts in a column that is present only while `marks_` has some, and shades marked rows.
 * refresh adds or removes the column and repaints; the list's notices then reach answerDisplayInfo
 * and customDraw, which turn the row into its key through `table_` and look up the mark by that
 * key, not by row number.
 */
#include "app/win32/list_view_marks.h"

#include "app/win32/list_cell_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/common/window_layout.h"
#include "base/text_convert.h"
#include "base/ui_text.h"

namespace tessvar::win32 {

// Measures the heading and the four verdicts with the list itself; the measured width has no
// padding, so a margin is added for each side.
int ListViewMarks::verdictColumnWidth() const {
  int widest = 0;
  for (const UiText text : {UiText::ColumnVerdict, UiText::VerdictOk, UiText::VerdictFailed,
                            UiText::VerdictMissing, UiText::VerdictUnreadable}) {
    widest = std::max(
        widest, static_cast<int>(SendMessageA(list_, LVM_GETSTRINGWIDTHA, 0,
                                              reinterpret_cast<LPARAM>(uiText(text).c_str()))));
  }
  return widest + 2 * layout::kCellTextMargin;
}

void ListViewMarks::showBesideTheName() {
  // The columns before it are wider than the list as it opens: at the end, the verdicts would
  // lie out of sight. Only the order on the screen changes; the column keeps its index.
  std::array<int, kVerdictColumn + 1> order{};
  if (!SendMessageA(list_, LVM_GETCOLUMNORDERARRAY, order.size(),
                    reinterpret_cast<LPARAM>(order.data())))
    return;
  const auto verdict = std::find(order.begin(), order.end(), kVerdictColumn);
  // Already leftmost, the column stays there; the rotation below also needs it to lie after the
  // first place.
  if (verdict == order.end() || verdict == order.begin()) return;
  // Puts the verdict second on the screen and shifts the others right by one: if its index were 4,
  // the order 0 1 2 3 4 would become 0 4 1 2 3.
  std::rotate(order.begin() + 1, verdict, verdict + 1);
  SendMessageA(list_, LVM_SETCOLUMNORDERARRAY, order.size(),
               reinterpret_cast<LPARAM>(order.data()));
}

void ListViewMarks::refresh() {
  const bool wanted = marks_.hasVerdicts();
  if (wanted && !verdictColumnShown_) {
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = verdictColumnWidth();
    column.iSubItem = kVerdictColumn;
    column.pszText = const_cast<char*>(uiText(UiText::ColumnVerdict).c_str());
    // The list returns the new column's index, or -1 on failure; the flag then stays false and the
    // next refresh tries again.
    verdictColumnShown_ = SendMessageA(list_, LVM_INSERTCOLUMNA, kVerdictColumn,
                                       reinterpret_cast<LPARAM>(&column)) == kVerdictColumn;
    if (verdictColumnShown_) showBesideTheName();
  } else if (!wanted && verdictColumnShown_) {
    SendMessageA(list_, LVM_DELETECOLUMN, kVerdictColumn, 0);
    verdictColumnShown_ = false;
  }
  // Needed even when the column stays as it was, since verdicts and shades are fetched only as
  // rows are drawn.
  InvalidateRect(list_, nullptr, FALSE);
}

bool ListViewMarks::answerDisplayInfo(const NMHDR& header) const {
  const std::optional<CellTextRequest> cell = cellTextRequest(header);
  // False leaves the notice to the caller, for cells of other columns and for other notices.
  if (!cell || cell->column != kVerdictColumn) return false;
  answerCellText(header, marks_.verdictCell(table_.rowKey(cell->row)));
  return true;
}

std::optional<LRESULT> ListViewMarks::customDraw(const NMHDR& header) const {
  if (header.code != NM_CUSTOMDRAW) return std::nullopt;
  auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Without this answer the list would send no notice for the single rows.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const auto row = static_cast<std::int32_t>(draw.nmcd.dwItemSpec);
      if (const std::optional<RowShade> shade = marks_.background(table_.rowKey(row))) {
        draw.clrTextBk = colourOf(*shade);
        // The text colour is set with the background so that it does not depend on the list's own;
        // CDRF_NEWFONT tells the list that the colours changed.
        draw.clrText = RGB(0, 0, 0);
        return CDRF_NEWFONT;
      }
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

}  // namespace tessvar::win32
