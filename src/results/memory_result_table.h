#pragma once
// The result table held in memory, with a selection and a focus that its owner sets.

#include <set>
#include <unordered_map>
#include <vector>

#include "results/result_table.h"

namespace tessvar {

// Used on one thread (the GUI thread in a desktop program).
class MemoryResultTable : public ResultTable {
 public:
  AppendedRow appendKeyedRow() override;
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override;
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override;
  Text cellText(std::int32_t row, std::int32_t column) const override;
  std::int32_t rowCount() const override;
  std::vector<std::int32_t> selectedRows() const override;
  std::int32_t currentRow() const override;
  void clearRows() override;
  void reorderRows(std::span<const std::int32_t> order) override;

  // Selects exactly `rows` (indices outside the table are ignored).
  void setSelection(const std::vector<std::int32_t>& rows);
  // Moves the focus to `row` (-1 for none).
  void setFocusRow(std::int32_t row);
  // The focused row, or -1.
  std::int32_t focusRow() const { return focusRow_; }
  // The index of the row named by `key`, or -1 when it is gone.
  std::int32_t indexOf(RowKey key) const;
  // Makes room for `rows` rows in all, so that a long scan does not move the rows it has.
  void reserve(std::size_t rows);

 private:
  bool hasCell(std::int32_t row, std::int32_t column) const;

  std::vector<ResultRow> rows_;
  std::vector<RowKey> keys_;
  std::unordered_map<RowKey, std::int32_t> indexOfKey_;
  RowKey nextKey_ = 1;
  std::set<std::int32_t> selection_;
  std::int32_t focusRow_ = -1;
};

}  // namespace tessvar
