#include "app/win32/list_view_table.h"

#include <commctrl.h>

namespace tessvar::win32 {

AppendedRow ListViewTable::appendKeyedRow() {
  const RowKey key = reserveRow().key;
  appendReservedRow(key);
  const auto found = positions_.find(key);
  if (found == positions_.end()) return {};
  return {found->second, key};
}

void ListViewTable::appendReservedRow(RowKey key) {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = rowCount();
  item.pszText = const_cast<char*>("");
  const auto index = static_cast<std::int32_t>(
      SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  if (index < 0) {
    reservations_.lost();
    return;
  }
  keys_.push_back(key);
  positions_[key] = index;
}

void ListViewTable::setCellText(std::int32_t row, std::int32_t column, const Text& text) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kTableColumnCount) return;
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list_, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ListViewTable::setKeyedCellText(RowKey key, std::int32_t column, const Text& text) {
  const auto found = positions_.find(key);
  if (found != positions_.end()) setCellText(found->second, column, text);
}

Text ListViewTable::cellText(std::int32_t row, std::int32_t column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kTableColumnCount) return Text();
  // The control says only how much it copied: read again with twice the room while the text
  // may have been cut.
  std::vector<char> buffer(512);
  for (;;) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    const auto length = static_cast<std::size_t>(SendMessageA(
        list_, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    if (length < buffer.size() - 1) return Text(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::int32_t ListViewTable::rowCount() const {
  return static_cast<std::int32_t>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
}

std::int32_t ListViewTable::nextSelected(std::int32_t after) const {
  return static_cast<std::int32_t>(
      SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(after), LVNI_SELECTED));
}

std::vector<std::int32_t> ListViewTable::selectedRows() const {
  std::vector<std::int32_t> rows;
  for (std::int32_t row = nextSelected(-1); row >= 0; row = nextSelected(row)) rows.push_back(row);
  return rows;
}

std::int32_t ListViewTable::currentRow() const { return nextSelected(-1); }

void ListViewTable::clearRows() {
  reservations_.cleared(rowCount());
  SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
  keys_.clear();
  positions_.clear();
}

void ListViewTable::reorderRows(std::span<const std::int32_t> order) {
  const std::int32_t count = rowCount();
  if (static_cast<std::int32_t>(order.size()) != count) return;
  std::vector<ResultRow> rows(static_cast<std::size_t>(count));
  for (std::int32_t row = 0; row < count; ++row) {
    for (std::int32_t column = 0; column < kTableColumnCount; ++column)
      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cellText(row, column);
  }
  // One repaint for the whole change.
  SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
  std::vector<RowKey> keys(keys_.size());
  for (std::int32_t position = 0; position < count; ++position) {
    const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(position)]);
    for (std::int32_t column = 0; column < kTableColumnCount; ++column)
      setCellText(position, column, rows[from][static_cast<std::size_t>(column)]);
    if (from < keys_.size()) {
      keys[static_cast<std::size_t>(position)] = keys_[from];
      positions_[keys_[from]] = position;
    }
  }
  keys_ = std::move(keys);
  SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

}  // namespace tessvar::win32
