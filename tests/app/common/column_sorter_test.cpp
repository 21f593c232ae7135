// Header clicks through the column sorter: a large list sorted on a thread of its own comes out
// as the sort on the GUI thread gives it, rows added meanwhile stay behind, a clear drops the
// order, and clicks made while a sort runs follow in turn. The test's thread is the GUI thread
// and runs the queue itself, so nothing lands before the test lets it.

#include "app/common/column_sorter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/common/row_store.h"
#include "results/memory_result_table.h"
#include "results/sort.h"

namespace tessvar {
namespace {

// A table over a row store, as the desktop program's, without a view.
class StoreTable final : public ResultTable, public SortableTable {
 public:
  AppendedRow appendKeyedRow() override {
    const RowKey key = nextKey_++;
    return {rows_.append(key), key};
  }
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override {
    rows_.setCell(row, column, text);
  }
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override {
    rows_.setCell(rows_.positionOf(key), column, text);
  }
  Text cellText(std::int32_t row, std::int32_t column) const override {
    return rows_.cell(row, column);
  }
  std::int32_t rowCount() const override { return rows_.rowCount(); }
  std::vector<std::int32_t> selectedRows() const override { return {}; }
  std::int32_t currentRow() const override { return -1; }
  void clearRows() override { rows_.clear(); }
  void reorderRows(std::span<const std::int32_t> order) override {
    if (static_cast<std::int32_t>(order.size()) == rowCount()) rows_.reorderFirst(order);
  }
  std::string_view cellView(std::int32_t row, std::int32_t column) const override {
    return rows_.cell(row, column);
  }
  std::uint64_t clearCount() const override { return rows_.clearCount(); }
  std::uint64_t reorderCount() const override { return rows_.reorderCount(); }

 private:
  RowStore rows_;
  RowKey nextKey_ = 1;
};

class TextMarker final : public SortMarker {
 public:
  Text text() const override { return text_; }
  void setText(const Text& text) override { text_ = text; }

 private:
  Text text_ = "排序标签";
};

// Names that sort differently by case and with many ties in the size column.
void addRows(ResultTable& table, int from, int count) {
  for (int i = from; i < from + count; ++i) {
    const std::int32_t row = table.appendRow();
    const int scrambled = (i * 7919) % 100003;
    table.setCellText(row, 0, (i % 3 == 0 ? "a" : "B") + std::to_string(scrambled));
    table.setCellText(row, 3, std::to_string(i % 97));
    table.setCellText(row, 6, "/p/" + std::to_string(i));
  }
}

std::vector<Text> column(const ResultTable& table, std::int32_t col) {
  std::vector<Text> texts;
  for (std::int32_t row = 0; row < table.rowCount(); ++row)
    texts.push_back(table.cellText(row, col));
  return texts;
}

class ColumnSorterTest : public ::testing::Test {
 protected:
  // Runs the queue, as the GUI thread's wake-ups would, until the sorter is idle.
  bool pumpUntilIdle(ColumnSorter& sorter) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!sorter.idle()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      queue.wakeArrived();
      queue.runQueued();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  const std::thread::id guiThread = std::this_thread::get_id();
  GuiRequestQueue queue{
      {[] { return true; }, [this] { return std::this_thread::get_id() == guiThread; }}};
  static constexpr int kRows = ColumnSorter::kSortAtOnceBelow + 1000;
};

TEST_F(ColumnSorterTest, ALargeSortOnItsOwnThreadEndsAsTheSortOnTheGuiThread) {
  StoreTable table;
  TextMarker marker;
  ColumnSorter sorter(queue, table, table, marker);
  MemoryResultTable reference;
  TextMarker referenceMarker;
  addRows(table, 0, kRows);
  addRows(reference, 0, kRows);
  // Name (case-sensitive), size with ties, the same column again (the other way), and the
  // path column, which does not sort.
  for (const std::int32_t col : {0, 3, 3, 6}) {
    sorter.click(col);
    EXPECT_FALSE(sorter.idle()) << col;
    ASSERT_TRUE(pumpUntilIdle(sorter));
    onResultHeaderClick(reference, referenceMarker, col);
    EXPECT_EQ(column(table, 6), column(reference, 6)) << col;
    EXPECT_EQ(marker.text(), referenceMarker.text()) << col;
  }
}

TEST_F(ColumnSorterTest, RowsAddedDuringASortStayBehindTheSortedOnes) {
  StoreTable table;
  TextMarker marker;
  ColumnSorter sorter(queue, table, table, marker);
  MemoryResultTable reference;
  TextMarker referenceMarker;
  addRows(table, 0, kRows);
  addRows(reference, 0, kRows);
  sorter.click(0);
  addRows(table, kRows, 5);  // the sort's order cannot land before the queue runs
  ASSERT_TRUE(pumpUntilIdle(sorter));
  onResultHeaderClick(reference, referenceMarker, 0);
  addRows(reference, kRows, 5);
  EXPECT_EQ(column(table, 6), column(reference, 6));
}

TEST_F(ColumnSorterTest, AClearDuringASortDropsItsOrderButTheMarkerTurns) {
  StoreTable table;
  TextMarker marker;
  ColumnSorter sorter(queue, table, table, marker);
  addRows(table, 0, kRows);
  sorter.click(0);
  table.clearRows();
  addRows(table, 0, kRows);  // as many rows again: the old order must not be put on them
  const std::vector<Text> before = column(table, 6);
  ASSERT_TRUE(pumpUntilIdle(sorter));
  EXPECT_EQ(column(table, 6), before);
  EXPECT_EQ(marker.text(), "1");
}

TEST_F(ColumnSorterTest, ClicksDuringASortRunInTurnAndSmallListsSortAtOnce) {
  StoreTable table;
  TextMarker marker;
  ColumnSorter sorter(queue, table, table, marker);
  MemoryResultTable reference;
  TextMarker referenceMarker;
  addRows(table, 0, kRows);
  addRows(reference, 0, kRows);
  sorter.click(0);
  sorter.click(3);
  sorter.click(0);
  ASSERT_TRUE(pumpUntilIdle(sorter));
  for (const std::int32_t col : {0, 3, 0}) onResultHeaderClick(reference, referenceMarker, col);
  EXPECT_EQ(column(table, 6), column(reference, 6));
  EXPECT_EQ(marker.text(), referenceMarker.text());

  StoreTable small;
  TextMarker smallMarker;
  ColumnSorter smallSorter(queue, small, small, smallMarker);
  addRows(small, 0, 3);
  smallSorter.click(0);
  EXPECT_TRUE(smallSorter.idle());
  // The first click sorts descending, case-sensitive on the name column.
  EXPECT_EQ(column(small, 0), (std::vector<Text>{"a0", "B7919", "B15838"}));
}

}  // namespace
}  // namespace tessvar
