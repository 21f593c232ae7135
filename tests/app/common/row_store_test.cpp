// The row store behind the desktop program's list: keys that follow their rows through a
// reorder, rows behind a reordered prefix left alone, and clears of any size.

#include "app/common/row_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessvar {
namespace {

// A store of `count` rows keyed 1..count whose name cells read "r0", "r1", ...
void fill(RowStore& store, int count, RowKey firstKey = 1) {
  for (int i = 0; i < count; ++i) {
    const std::int32_t row = store.append(firstKey + static_cast<RowKey>(i));
    store.setCell(row, 0, "r" + std::to_string(i));
  }
}

std::vector<Text> names(const RowStore& store) {
  std::vector<Text> out;
  for (std::int32_t row = 0; row < store.rowCount(); ++row) out.push_back(store.cell(row, 0));
  return out;
}

TEST(RowStoreTest, ReorderMovesThePrefixAndKeysFollowTheirRows) {
  RowStore store;
  fill(store, 5);
  const std::int32_t order[] = {2, 0, 1};
  ASSERT_TRUE(store.reorderFirst(order));
  EXPECT_EQ(names(store), (std::vector<Text>{"r2", "r0", "r1", "r3", "r4"}));
  EXPECT_EQ(store.positionOf(3), 0);  // key 3 was row 2
  EXPECT_EQ(store.positionOf(5), 4);
  // A write by position lands where the row now stands; a second reorder composes.
  store.setCell(store.positionOf(1), 1, "first");
  const std::int32_t reverse[] = {4, 3, 2, 1, 0};
  ASSERT_TRUE(store.reorderFirst(reverse));
  EXPECT_EQ(names(store), (std::vector<Text>{"r4", "r3", "r1", "r0", "r2"}));
  EXPECT_EQ(store.cell(store.positionOf(1), 1), "first");
  EXPECT_EQ(store.cell(3, 1), "first");
}

TEST(RowStoreTest, OrdersThatAreNoPermutationChangeNothing) {
  RowStore store;
  fill(store, 3);
  const std::vector<std::vector<std::int32_t>> bad = {
      {0, 0, 1}, {0, 1, 3}, {-1, 0, 1}, {0, 1, 2, 3}, {1, 2}};
  for (const auto& order : bad) {
    EXPECT_FALSE(store.reorderFirst(order)) << order.size();
    EXPECT_EQ(names(store), (std::vector<Text>{"r0", "r1", "r2"}));
  }
}

TEST(RowStoreTest, CellsOutsideTheTableReadEmptyAndTakeNoWrites) {
  RowStore store;
  EXPECT_EQ(store.cell(-1, 0), "");
  EXPECT_EQ(store.cell(0, 0), "");
  EXPECT_FALSE(store.setCell(0, 0, "x"));
  fill(store, 1);
  EXPECT_FALSE(store.setCell(0, kTableColumnCount, "x"));
  EXPECT_EQ(store.cell(0, kTableColumnCount), "");
  EXPECT_EQ(store.positionOf(99), -1);
  const std::string longText(5000, 'x');
  EXPECT_TRUE(store.setCell(0, 6, longText));
  EXPECT_EQ(store.cell(0, 6), longText);
}

TEST(RowStoreTest, ClearsOfSmallAndLargeTablesEndEveryKeyAndCountThemselves) {
  for (const int count : {3, RowStore::kFreeApartFrom + 5}) {
    RowStore store;
    fill(store, count);
    store.clear();
    EXPECT_EQ(store.rowCount(), 0);
    EXPECT_EQ(store.positionOf(1), -1);
    EXPECT_EQ(store.clearCount(), 1u);
    // The next rows start at 0 again, under later keys.
    fill(store, 2, 1000000);
    EXPECT_EQ(store.positionOf(1000001), 1);
    EXPECT_EQ(names(store), (std::vector<Text>{"r0", "r1"}));
  }
}

TEST(RowStoreTest, RowsAppendedOutOfKeyOrderAreStillFoundByKey) {
  RowStore store;
  for (const RowKey key : {5, 3, 9, 4}) store.setCell(store.append(key), 0, std::to_string(key));
  for (const RowKey key : {5, 3, 9, 4}) {
    EXPECT_EQ(store.cell(store.positionOf(key), 0), std::to_string(key));
  }
  EXPECT_EQ(store.positionOf(6), -1);
}

}  // namespace
}  // namespace tessvar
