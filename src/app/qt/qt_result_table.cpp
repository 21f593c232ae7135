#include "app/qt/qt_result_table.h"

#include <algorithm>
#include <utility>

namespace tessvar::qt {

QtResultTable::QtResultTable() : model_(rows_) {}

QtResultTable::~QtResultTable() = default;

void QtResultTable::settle() {
  model_.publishRows();
  if (changedFirst_ < 0) return;
  const std::int32_t first = std::exchange(changedFirst_, -1);
  const std::int32_t last = std::exchange(changedLast_, -1);
  model_.rowsChanged(first, last);
}

void QtResultTable::noteChanged(std::int32_t row) {
  // Rows the view has not been told of yet come to it whole at the next publish.
  if (row < 0 || row >= model_.publishedRows()) return;
  if (changedFirst_ < 0 || row < changedFirst_) changedFirst_ = row;
  changedLast_ = std::max(changedLast_, row);
}

void QtResultTable::appendReservedRow(RowKey key) { rows_.append(key); }

void QtResultTable::setReservedCellText(RowKey key, std::int32_t column, Text text) {
  const std::int32_t row = rows_.positionOf(key);
  if (rows_.setCell(row, column, std::move(text))) noteChanged(row);
}

AppendedRow QtResultTable::appendKeyedRow() {
  const RowKey key = reserveRow().key;
  const std::int32_t row = rows_.append(key);
  settle();
  return {row, key};
}

void QtResultTable::setCellText(std::int32_t row, std::int32_t column, const Text& text) {
  if (!rows_.setCell(row, column, text)) return;
  noteChanged(row);
  settle();
}

void QtResultTable::setKeyedCellText(RowKey key, std::int32_t column, const Text& text) {
  setCellText(rows_.positionOf(key), column, text);
}

Text QtResultTable::cellText(std::int32_t row, std::int32_t column) const {
  return rows_.cell(row, column);
}

std::int32_t QtResultTable::rowCount() const { return rows_.rowCount(); }

std::vector<std::int32_t> QtResultTable::selectedRows() const {
  std::vector<std::int32_t> rows;
  if (!selection_) return rows;
  // Whole-row selection: every range covers whole rows, so its row span is enough.
  for (const QItemSelectionRange& range : selection_->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::int32_t QtResultTable::currentRow() const {
  if (!selection_) return -1;
  std::int32_t lowest = -1;
  for (const QItemSelectionRange& range : selection_->selection()) {
    if (lowest < 0 || range.top() < lowest) lowest = range.top();
  }
  return lowest;
}

void QtResultTable::clearRows() {
  // A model reset also drops the view's selection and its focus (current index).
  model_.beginClear();
  // Rows reserved and not yet appended keep their place in the count: they land after this.
  reservations_.cleared(rows_.rowCount());
  rows_.clear();
  changedFirst_ = changedLast_ = -1;
  model_.endClear();
}

void QtResultTable::reorderRows(std::span<const std::int32_t> order) {
  if (static_cast<std::int32_t>(order.size()) != rows_.rowCount()) return;
  if (!rows_.reorderFirst(order)) return;
  // Texts changed places, row positions did not: the selection must stay where it is, so
  // this is a change of data, not of layout.
  model_.publishRows();
  model_.rowsChanged(0, rows_.rowCount() - 1);
}

void QtResultTable::attachSelection(QItemSelectionModel* selection) { selection_ = selection; }

}  // namespace tessvar::qt
