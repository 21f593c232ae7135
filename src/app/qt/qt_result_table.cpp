#include "app/qt/qt_result_table.h"

#include <algorithm>

namespace tessvar::qt {

QtResultTable::QtResultTable() : model_(rows_) { rows_.setObserver(&model_); }

QtResultTable::~QtResultTable() { rows_.setObserver(nullptr); }

void QtResultTable::appendReservedRow(RowKey key) {
  model_.beginAppend(rows_.rowCount());
  const AppendedRow added = rows_.appendKeyedRow();
  model_.endAppend();
  rowKeys_.emplace(key, added.key);
}

AppendedRow QtResultTable::appendKeyedRow() {
  const RowKey key = reserveRow().key;
  appendReservedRow(key);
  return {rows_.rowCount() - 1, key};
}

void QtResultTable::setCellText(std::int32_t row, std::int32_t column, const Text& text) {
  rows_.setCellText(row, column, text);
}

void QtResultTable::setKeyedCellText(RowKey key, std::int32_t column, const Text& text) {
  const auto found = rowKeys_.find(key);
  if (found != rowKeys_.end()) rows_.setKeyedCellText(found->second, column, text);
}

Text QtResultTable::cellText(std::int32_t row, std::int32_t column) const {
  return rows_.cellText(row, column);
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
  rows_.clearRows();
  rowKeys_.clear();
  model_.endClear();
}

void QtResultTable::reorderRows(std::span<const std::int32_t> order) { rows_.reorderRows(order); }

void QtResultTable::attachSelection(QItemSelectionModel* selection) { selection_ = selection; }

}  // namespace tessvar::qt
