#pragma once
// The result table as the list-view control itself: every row an item, every cell a subitem.

#include <windows.h>

#include <unordered_map>
#include <vector>

#include "app/common/row_reservations.h"
#include "base/result_table.h"

namespace tessvar::win32 {

// Reads and writes the list view with its own messages; the control keeps the selection and
// the focus, which no write touches. The row keys live beside the items. GUI thread, except
// reserveRow.
class ListViewTable final : public ReservingResultTable {
 public:
  explicit ListViewTable(HWND list) : list_(list) {}

  AppendedRow appendKeyedRow() override;
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override;
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override;
  Text cellText(std::int32_t row, std::int32_t column) const override;
  std::int32_t rowCount() const override;
  std::vector<std::int32_t> selectedRows() const override;
  std::int32_t currentRow() const override;
  void clearRows() override;
  void reorderRows(std::span<const std::int32_t> order) override;
  AppendedRow reserveRow() override { return reservations_.reserve(); }
  void appendReservedRow(RowKey key) override;

 private:
  std::int32_t nextSelected(std::int32_t after) const;

  HWND list_;
  std::vector<RowKey> keys_;  // by row position
  std::unordered_map<RowKey, std::int32_t> positions_;
  RowReservations reservations_;
};

}  // namespace tessvar::win32
