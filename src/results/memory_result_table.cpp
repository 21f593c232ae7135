/*
 * Keeps rows and their keys in two parallel vectors, with a map from key to current index.
 * Appending, reordering and clearing update all three together, so that keys_[i] names rows_[i]
 * and indexOfKey_ maps it back to i. Writes by key look up the index first and then take the same
 * bounds-checked path as writes by position.
 */
#include "results/memory_result_table.h"

namespace tessvar {

bool MemoryResultTable::hasCell(std::int32_t row, std::int32_t column) const {
  return row >= 0 && row < rowCount() && column >= 0 && column < kTableColumnCount;
}

AppendedRow MemoryResultTable::appendKeyedRow() {
  const auto index = rowCount();
  // The counter is not reset by clearRows, so a late write with an old key finds no row instead of
  // hitting a new one.
  const RowKey key = nextKey_++;
  rows_.emplace_back();
  keys_.push_back(key);
  indexOfKey_.emplace(key, index);
  return {index, key};
}

void MemoryResultTable::setCellText(std::int32_t row, std::int32_t column, const Text& text) {
  if (!hasCell(row, column)) return;
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

void MemoryResultTable::setKeyedCellText(RowKey key, std::int32_t column, const Text& text) {
  setCellText(indexOf(key), column, text);
}

Text MemoryResultTable::cellText(std::int32_t row, std::int32_t column) const {
  if (!hasCell(row, column)) return Text();
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::int32_t MemoryResultTable::rowCount() const { return static_cast<std::int32_t>(rows_.size()); }

std::vector<std::int32_t> MemoryResultTable::selectedRows() const {
  return {selection_.begin(), selection_.end()};
}

std::int32_t MemoryResultTable::currentRow() const {
  // The set is ordered, so its first element is the lowest selected row.
  return selection_.empty() ? -1 : *selection_.begin();
}

void MemoryResultTable::clearRows() {
  rows_.clear();
  keys_.clear();
  indexOfKey_.clear();
  selection_.clear();
  focusRow_ = -1;
}

void MemoryResultTable::reorderRows(std::span<const std::int32_t> order) {
  if (static_cast<std::int32_t>(order.size()) != rowCount()) return;
  std::vector<bool> taken(rows_.size(), false);
  // Right length, in range and no repeats together prove a permutation. For three rows, {0, 0, 2}
  // is refused at the second 0, before anything has moved.
  for (const auto from : order) {
    if (from < 0 || from >= rowCount() || taken[static_cast<std::size_t>(from)]) return;
    taken[static_cast<std::size_t>(from)] = true;
  }
  std::vector<ResultRow> rows(rows_.size());
  std::vector<RowKey> keys(keys_.size());
  // Order {2, 0, 1} turns keys {1, 2, 3} into {3, 1, 2}; the map is then updated so that key 3
  // gives 0, key 1 gives 1 and key 2 gives 2.
  for (std::size_t p = 0; p < order.size(); ++p) {
    const auto from = order[p];
    rows[p] = std::move(rows_[static_cast<std::size_t>(from)]);
    keys[p] = keys_[static_cast<std::size_t>(from)];
  }
  rows_ = std::move(rows);
  keys_ = std::move(keys);
  for (std::size_t p = 0; p < keys_.size(); ++p) {
    indexOfKey_[keys_[p]] = static_cast<std::int32_t>(p);
  }
}

void MemoryResultTable::reserve(std::size_t rows) {
  rows_.reserve(rows);
  keys_.reserve(rows);
  indexOfKey_.reserve(rows);
}

void MemoryResultTable::setSelection(const std::vector<std::int32_t>& rows) {
  selection_.clear();
  for (std::int32_t row : rows) {
    if (row >= 0 && row < rowCount()) selection_.insert(row);
  }
}

void MemoryResultTable::setFocusRow(std::int32_t row) {
  focusRow_ = (row >= 0 && row < rowCount()) ? row : -1;
}

std::int32_t MemoryResultTable::indexOf(RowKey key) const {
  const auto found = indexOfKey_.find(key);
  return found == indexOfKey_.end() ? -1 : found->second;
}

}  // namespace tessvar
