#include "app/win32/list_view_table.h"

#include "app/win32/list_cell_text.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace tessvar::win32 {

void ListViewTable::settle() {
  const std::int32_t rows = rows_.rowCount();
  if (rows != shownRows_) {
    shownRows_ = rows;
    // Rows are only added here: what is in sight stays where it is.
    SendMessageA(list_, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows),
                 LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  }
  if (changedFirst_ < 0) return;
  // Only the rows in sight: the control invalidates the rows it is given one by one, which
  // for the thousand rows of a batch below the view costs a round trip to the window system
  // each under Wine. The others are asked for when they are scrolled into sight.
  const auto top = static_cast<std::int32_t>(SendMessageA(list_, LVM_GETTOPINDEX, 0, 0));
  const auto perPage = static_cast<std::int32_t>(SendMessageA(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  const std::int32_t first = std::max(std::exchange(changedFirst_, -1), top);
  const std::int32_t last =
      std::min({std::exchange(changedLast_, -1), shownRows_ - 1, top + perPage});
  if (first <= last) {
    SendMessageA(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(first), static_cast<LPARAM>(last));
  }
}

void ListViewTable::noteChanged(std::int32_t row) {
  if (changedFirst_ < 0 || row < changedFirst_) changedFirst_ = row;
  changedLast_ = std::max(changedLast_, row);
}

AppendedRow ListViewTable::appendKeyedRow() {
  const RowKey key = reserveRow().key;
  const std::int32_t row = rows_.append(key);
  settle();
  return {row, key};
}

void ListViewTable::appendReservedRow(RowKey key) { rows_.append(key); }

void ListViewTable::setReservedCellText(RowKey key, std::int32_t column, Text text) {
  const std::int32_t row = rows_.positionOf(key);
  if (rows_.setCell(row, column, std::move(text))) noteChanged(row);
}

void ListViewTable::setCellText(std::int32_t row, std::int32_t column, const Text& text) {
  if (!rows_.setCell(row, column, text)) return;
  noteChanged(row);
  settle();
}

void ListViewTable::setKeyedCellText(RowKey key, std::int32_t column, const Text& text) {
  setCellText(rows_.positionOf(key), column, text);
}

Text ListViewTable::cellText(std::int32_t row, std::int32_t column) const {
  return rows_.cell(row, column);
}

std::int32_t ListViewTable::rowCount() const { return rows_.rowCount(); }

std::int32_t ListViewTable::nextSelected(std::int32_t after) const {
  return static_cast<std::int32_t>(
      SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(after), LVNI_SELECTED));
}

std::vector<std::int32_t> ListViewTable::selectedRows() const {
  const std::int32_t rowCount = rows_.rowCount();
  const auto count = static_cast<std::int32_t>(SendMessageA(list_, LVM_GETSELECTEDCOUNT, 0, 0));
  std::vector<std::int32_t> rows;
  const auto shown = static_cast<std::int32_t>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
  if (count == rowCount && shown == rowCount && rowCount > 0) {
    // Every row: no need to ask the control for each of a hundred thousand.
    rows.resize(static_cast<std::size_t>(rowCount));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
  }
  rows.reserve(static_cast<std::size_t>(std::clamp(count, 0, rowCount)));
  for (std::int32_t row = nextSelected(-1); row >= 0 && row < rowCount; row = nextSelected(row))
    rows.push_back(row);
  return rows;
}

std::int32_t ListViewTable::currentRow() const {
  const std::int32_t row = nextSelected(-1);
  return row < rowCount() ? row : -1;
}

void ListViewTable::clearRows() {
  // Rows reserved and not yet appended keep their place in the count: they land after this.
  reservations_.cleared(rows_.rowCount());
  rows_.clear();
  changedFirst_ = changedLast_ = -1;
  shownRows_ = 0;
  // Also drops the selection and the focus.
  SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
  SendMessageA(list_, LVM_SETITEMCOUNT, 0, 0);
}

void ListViewTable::reorderRows(std::span<const std::int32_t> order) {
  if (static_cast<std::int32_t>(order.size()) != rows_.rowCount()) return;
  if (!rows_.reorderFirst(order)) return;
  // Texts changed places, row positions did not: the selection stays where it is.
  settle();
  InvalidateRect(list_, nullptr, TRUE);
}

bool ListViewTable::answerDisplayInfo(const NMHDR& header) const {
  const std::optional<CellTextRequest> cell = cellTextRequest(header);
  if (!cell) return false;
  answerCellText(header, rows_.cell(cell->row, cell->column));
  return true;
}

}  // namespace tessvar::win32
