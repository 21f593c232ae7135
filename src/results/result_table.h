#pragma once
// The result table as every layer sees it: text columns, a selection, a current row.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/text.h"

namespace tessvar {

enum class ResultColumn : std::int32_t { Name, Md5, Sha1, Size, Modified, Version, Path, Sha256 };
// The seven columns that every row layout and every sort has always known.
inline constexpr std::int32_t kResultColumnCount = 7;
// Every column a table holds: the seven, then SHA256, which comes after them so that their
// indices, layouts and sorts stay as they are.
inline constexpr std::int32_t kTableColumnCount = 8;

// Column index of `column`. Any thread.
constexpr std::int32_t columnIndex(ResultColumn column) {
  return static_cast<std::int32_t>(column);
}

// The cell texts of one row, in column order.
using ResultRow = std::array<Text, kTableColumnCount>;

// A number that names one row for as long as it exists: sorts move it, clearRows ends it.
using RowKey = std::uint64_t;
inline constexpr RowKey kNoRowKey = 0;

// A row just added: its index and its key.
struct AppendedRow {
  std::int32_t index = -1;
  RowKey key = kNoRowKey;
};

// What a scan writes into a table: rows added at the end and the cells of rows named by key.
// The writer's own thread, or the one its front end says.
class RowWriter {
 public:
  virtual ~RowWriter() = default;

  // Adds an empty, unselected row after the last one; its index (rowCount before the call) and
  // key, or index -1 when no row could be added.
  virtual AppendedRow appendKeyedRow() = 0;
  // Replaces the text of a cell of the row named by `key`, wherever it stands now; nothing
  // when that row is gone.
  virtual void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) = 0;
};

// Row indices are 0-based and gapless; -1 is no row. Reads of a row that does not exist give
// the empty text; writes to it do nothing. Writes never move the selection or the focus.
// Every operation runs on the table's own thread (the GUI thread in a desktop program); other
// threads reach it through their front end's requests.
class ResultTable : public RowWriter {
 public:
  // Replaces the text of a cell.
  virtual void setCellText(std::int32_t row, std::int32_t column, const Text& text) = 0;
  // The cell's whole text.
  virtual Text cellText(std::int32_t row, std::int32_t column) const = 0;
  // Number of rows.
  virtual std::int32_t rowCount() const = 0;
  // Every selected row once, ascending.
  virtual std::vector<std::int32_t> selectedRows() const = 0;
  // The lowest selected row, or -1.
  virtual std::int32_t currentRow() const = 0;
  // Removes every row, the selection and the focus.
  virtual void clearRows() = 0;
  // Puts old row `order[p]` at position p for every p, as one change; `order` is a permutation
  // of 0..rowCount-1. Keys move with their rows; the selection stays at its positions.
  virtual void reorderRows(std::span<const std::int32_t> order) = 0;

  // The index of the new row, as appendKeyedRow.
  std::int32_t appendRow() { return appendKeyedRow().index; }
  // The columns a row holds: the seven and SHA256.
  std::int32_t columnCount() const { return kTableColumnCount; }
};

}  // namespace tessvar
