#pragma once
// The result table behind a virtual list-view control: the rows live in a RowStore and the
// control asks for the texts it draws, so a list of any length adds, sorts and clears without
// the control holding a copy of every cell.

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "app/common/column_sorter.h"
#include "app/common/row_reservations.h"
#include "app/common/row_store.h"
#include "results/result_table.h"

namespace tessvar::win32 {

// Reads and writes the rows in memory and tells the control (created with LVS_OWNERDATA) how
// many there are; the control keeps the selection and the focus, which no write touches. Rows
// and texts that a batch of a scan's requests carries reach the control at settle(); every
// other operation tells it at once. GUI thread, except reserveRow.
class ListViewTable final : public ReservingResultTable, public SortableTable {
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
  RowKey rowKey(std::int32_t row) const override { return rows_.keyAt(row); }
  RowKey nextRowKey() override { return reservations_.peekNextKey(); }
  void appendReservedRow(RowKey key) override;
  void setReservedCellText(RowKey key, std::int32_t column, Text text) override;

  std::string_view cellView(std::int32_t row, std::int32_t column) const override {
    return rows_.cell(row, column);
  }
  std::uint64_t clearCount() const override { return rows_.clearCount(); }
  std::uint64_t reorderCount() const override { return rows_.reorderCount(); }

  // Tells the control of the rows and texts that batches carried since the last settle.
  void settle();
  // Answers the control's LVN_GETDISPINFOA/W with the texts of the store; false for any other
  // notification.
  bool answerDisplayInfo(const NMHDR& header) const;

 private:
  std::int32_t nextSelected(std::int32_t after) const;
  // Notes that `row` changed, for the next settle.
  void noteChanged(std::int32_t row);

  HWND list_;
  RowStore rows_;
  RowReservations reservations_;
  std::int32_t shownRows_ = 0;  // the rows the control has been told of
  std::int32_t changedFirst_ = -1;
  std::int32_t changedLast_ = -1;
};

}  // namespace tessvar::win32
