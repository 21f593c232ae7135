/*
 * Keeps result rows in memory and lets a row's key be handed out before the row exists. The key
 * comes from the reservations, the row from the inner table under a key of its own, and a map
 * joins the two when the row is appended. Keyed writes go through that map, while calls by
 * position go straight to the inner table.
 */
#pragma once
// A result table for the GUI thread of a test, as a desktop program's: rows in memory,
// reservations on the side.

#include <span>
#include <unordered_map>
#include <vector>

#include "app/common/row_reservations.h"
#include "results/memory_result_table.h"

namespace tessvar::testing {

// GUI thread, but for reserveRow.
class ReservingMemoryTable final : public ReservingResultTable {
 public:
  AppendedRow appendKeyedRow() override {
    const RowKey key = reserveRow().key;
    appendReservedRow(key);
    return {rowCount() - 1, key};
  }
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override {
    rows_.setCellText(row, column, text);
  }
  // A key without a row, such as one reserved but not yet appended or one from before a clear, is
  // ignored.
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override {
    const auto found = keys_.find(key);
    if (found != keys_.end()) rows_.setKeyedCellText(found->second, column, text);
  }
  Text cellText(std::int32_t row, std::int32_t column) const override {
    return rows_.cellText(row, column);
  }
  std::int32_t rowCount() const override { return rows_.rowCount(); }
  std::vector<std::int32_t> selectedRows() const override { return rows_.selectedRows(); }
  std::int32_t currentRow() const override { return -1; }
  // The reservations get the row count first, since it would read 0 once the rows are cleared.
  void clearRows() override {
    reservations_.cleared(rows_.rowCount());
    rows_.clearRows();
    keys_.clear();
  }
  void reorderRows(std::span<const std::int32_t> order) override { rows_.reorderRows(order); }
  AppendedRow reserveRow() override { return reservations_.reserve(); }
  // Asks for each row's place at the time of the call, so the map holds no positions.
  RowKey rowKey(std::int32_t row) const override {
    for (const auto& [outer, inner] : keys_) {
      if (rows_.indexOf(inner) == row) return outer;
    }
    return kNoRowKey;
  }
  RowKey nextRowKey() override { return reservations_.peekNextKey(); }
  void appendReservedRow(RowKey key) override { keys_.emplace(key, rows_.appendKeyedRow().key); }
  // Selects exactly `rows`, as a user's clicks would.
  void setSelection(const std::vector<std::int32_t>& rows) { rows_.setSelection(rows); }

 private:
  MemoryResultTable rows_;
  std::unordered_map<RowKey, RowKey> keys_;
  RowReservations reservations_;
};

}  // namespace tessvar::testing
