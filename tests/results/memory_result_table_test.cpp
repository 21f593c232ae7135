/*
 * Fixes how MemoryResultTable behaves: rows are appended at the end and addressed by index, or by
 * a key that follows its row through a reorder and ends with clearRows. Selection and focus are
 * row positions held beside the cells, so writing a cell leaves them alone and a reorder does not
 * carry the selection along. Unusable row indexes and orders are ignored. The "n<row>" name cells,
 * read back through names, show where each row went.
 */
#include "results/memory_result_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace tessvar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A table of `rows` rows whose name cell is "n<row>".
MemoryResultTable namedRows(std::int32_t rows) {
  MemoryResultTable table;
  for (std::int32_t row = 0; row < rows; ++row) {
    table.appendRow();
    table.setCellText(row, 0, "n" + std::to_string(row));
  }
  return table;
}

std::vector<Text> names(const MemoryResultTable& table) {
  std::vector<Text> texts;
  for (std::int32_t row = 0; row < table.rowCount(); ++row) texts.push_back(table.cellText(row, 0));
  return texts;
}

TEST(MemoryResultTableTest, EmptyTableReadsAsNothing) {
  const MemoryResultTable table;
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_EQ(table.columnCount(), 8);  // the seven and SHA256
  // Reading outside the table gives an empty text rather than an error. For the current row and
  // the focus, -1 means there is none.
  EXPECT_EQ(table.cellText(0, 0), "");
  EXPECT_EQ(table.cellText(-1, -1), "");
  EXPECT_THAT(table.selectedRows(), IsEmpty());
  EXPECT_EQ(table.currentRow(), -1);
  EXPECT_EQ(table.focusRow(), -1);
}

TEST(MemoryResultTableTest, AppendReturnsThePreviousRowCountAndAFreshKey) {
  MemoryResultTable table;
  const AppendedRow first = table.appendKeyedRow();
  const AppendedRow second = table.appendKeyedRow();
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(second.index, 1);
  // Both ways of appending share one index sequence; appendRow just returns no key.
  EXPECT_EQ(table.appendRow(), 2);
  EXPECT_NE(first.key, kNoRowKey);
  EXPECT_NE(first.key, second.key);
  EXPECT_EQ(table.indexOf(second.key), 1);
  EXPECT_EQ(table.cellText(2, 6), "");
}

TEST(MemoryResultTableTest, SelectionIsAscendingAndCurrentRowIsItsLowest) {
  MemoryResultTable table = namedRows(12);
  // The repeated 2 counts once, 40 and -1 lie outside the twelve rows and are dropped, and the
  // rest comes back sorted as 2, 5, 9.
  table.setSelection({9, 2, 5, 2, 40, -1});
  EXPECT_THAT(table.selectedRows(), ElementsAre(2, 5, 9));
  EXPECT_EQ(table.currentRow(), 2);
}

TEST(MemoryResultTableTest, WritingASelectedRowKeepsTheSelection) {
  MemoryResultTable table = namedRows(4);
  table.setSelection({1, 3});
  table.setFocusRow(3);
  table.setCellText(1, 2, "changed");
  EXPECT_EQ(table.cellText(1, 2), "changed");
  EXPECT_THAT(table.selectedRows(), ElementsAre(1, 3));
  EXPECT_EQ(table.focusRow(), 3);
}

TEST(MemoryResultTableTest, WritesOutsideTheTableDoNothing) {
  MemoryResultTable table = namedRows(2);
  // Index 2 is where the next append would go, yet a write there must not add a row.
  table.setCellText(2, 0, "past the last row");
  table.setCellText(-1, 0, "before the first row");
  table.setCellText(0, 7, "past the last column");
  table.setCellText(0, -1, "before the first column");
  EXPECT_EQ(table.rowCount(), 2);
  EXPECT_THAT(names(table), ElementsAre("n0", "n1"));
  for (std::int32_t column = 1; column < 7; ++column) EXPECT_EQ(table.cellText(0, column), "");
}

TEST(MemoryResultTableTest, LongCellReadsBackWhole) {
  MemoryResultTable table = namedRows(1);
  Text longText(5000, 'x');
  longText[4999] = 'y';
  table.setCellText(0, 6, longText);
  EXPECT_EQ(table.cellText(0, 6), longText);
}

TEST(MemoryResultTableTest, ClearRowsEndsRowsSelectionFocusAndKeys) {
  MemoryResultTable table;
  const RowKey key = table.appendKeyedRow().key;
  table.appendRow();
  table.setSelection({0, 1});
  table.setFocusRow(1);
  table.clearRows();
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_THAT(table.selectedRows(), IsEmpty());
  EXPECT_EQ(table.currentRow(), -1);
  EXPECT_EQ(table.focusRow(), -1);
  // The key of a cleared row finds nothing, while indexes start again at 0.
  EXPECT_EQ(table.indexOf(key), -1);
  EXPECT_EQ(table.appendRow(), 0);
}

TEST(MemoryResultTableTest, ReorderMovesCellsAndKeysButNotTheSelection) {
  MemoryResultTable table;
  std::vector<RowKey> keys;
  for (std::int32_t row = 0; row < 3; ++row) {
    keys.push_back(table.appendKeyedRow().key);
    table.setCellText(row, 0, "n" + std::to_string(row));
  }
  table.setSelection({0});
  // Each entry is the old index of the row that moves to that place: {2, 0, 1} puts n2 first, then
  // n0, then n1.
  const std::vector<std::int32_t> order = {2, 0, 1};
  table.reorderRows(order);
  EXPECT_THAT(names(table), ElementsAre("n2", "n0", "n1"));
  EXPECT_EQ(table.indexOf(keys[2]), 0);
  EXPECT_EQ(table.indexOf(keys[0]), 1);
  // Row 0 stays selected although it now holds n2 instead of n0.
  EXPECT_THAT(table.selectedRows(), ElementsAre(0));
}

TEST(MemoryResultTableTest, ReorderRejectsAnythingButAPermutation) {
  // For three rows these are: empty, too short, too long, a repeated 0, an index past the end and
  // a negative index. Each must be refused as a whole, not applied in part.
  const std::vector<std::vector<std::int32_t>> notPermutations = {
      {}, {0, 1}, {0, 1, 2, 3}, {0, 0, 1}, {0, 1, 3}, {-1, 0, 1}};
  for (const auto& order : notPermutations) {
    MemoryResultTable table = namedRows(2);
    // The last row gets a key so that the test also sees whether a refused order disturbed the key
    // lookup.
    const RowKey lastKey = table.appendKeyedRow().key;
    table.setCellText(2, 0, "n2");
    table.reorderRows(order);
    EXPECT_THAT(names(table), ElementsAre("n0", "n1", "n2")) << ::testing::PrintToString(order);
    EXPECT_EQ(table.indexOf(lastKey), 2);
  }
}

}  // namespace
}  // namespace tessvar
