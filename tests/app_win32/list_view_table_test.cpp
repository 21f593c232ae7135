/*
 * Runs ListViewTable against a real virtual list-view control, because the table holds the cell
 * texts while the control holds selection, scrolling and drawing. The fixture builds the window
 * and the list, hands the list to the table, and the tests then act through the table or by
 * messages to the control and compare the two sides. Rows made with reserveRow and
 * appendReservedRow count in the table at once, but the list learns of them at settle(), so code
 * that looks at the control must call it first.
 */
#include "app/win32/list_view_table.h"

// After windows.h, which the table's header brings and commctrl.h needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>

namespace tessvar::win32 {
namespace {

// A virtual report-view list with the seven columns and SHA256 in a window of its own, as the
// main window makes it.
class ListViewTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Created without WS_VISIBLE, so nothing here is painted until a test shows the parent itself.
    parent_ = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    list_ = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA,
                            0, 0, 580, 380, parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int column = 0; column < kTableColumnCount; ++column) {
      LVCOLUMNA header{};
      header.mask = LVCF_WIDTH | LVCF_SUBITEM;
      header.cx = 60;
      header.iSubItem = column;
      SendMessageA(list_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&header));
    }
    table_ = std::make_unique<ListViewTable>(list_);
  }
  void TearDown() override {
    // The table goes before the window it works on. Destroying the parent destroys the child list
    // too, so the list needs no call of its own.
    table_.reset();
    DestroyWindow(parent_);
  }

  // Adds the rows to the selection one by one and moves the focus along, so the last row named
  // keeps it: {9, 2, 5} leaves three rows selected and the focus on 5.
  void selectInOrder(std::initializer_list<int> rows) {
    for (const int row : rows) {
      LVITEMA state{};
      state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&state));
    }
  }
  // Names count from r0 on each call, so they match the row numbers only when the table was empty
  // before.
  void addRows(int count) {
    for (int i = 0; i < count; ++i) {
      const std::int32_t row = table_->appendRow();
      table_->setCellText(row, 0, "r" + std::to_string(i));
    }
  }

  HWND parent_ = nullptr;
  HWND list_ = nullptr;
  std::unique_ptr<ListViewTable> table_;
};

TEST_F(ListViewTableTest, AnEmptyTableAndItsFirstRow) {
  EXPECT_EQ(table_->rowCount(), 0);
  EXPECT_TRUE(table_->selectedRows().empty());
  EXPECT_EQ(table_->currentRow(), -1);
  EXPECT_EQ(table_->cellText(-1, 0), "");
  EXPECT_EQ(table_->appendRow(), 0);
  for (int column = 0; column < kTableColumnCount; ++column)
    EXPECT_EQ(table_->cellText(0, column), "") << column;
  EXPECT_EQ(table_->columnCount(), 8);
}

TEST_F(ListViewTableTest, LongCellsReadBackWhole) {
  table_->appendRow();
  // The lengths straddle a 512-byte buffer: 511 characters and the terminator just fill it, 512 no
  // longer fit. A read through one fixed buffer would cut the longer ones short.
  for (const std::size_t length : {510u, 511u, 512u, 1023u, 5000u}) {
    const Text text(length, 'x');
    table_->setCellText(0, 6, text);
    EXPECT_EQ(table_->cellText(0, 6), text) << length;
  }
}

TEST_F(ListViewTableTest, SelectionIsAscendingAndWritesLeaveItAlone) {
  addRows(10);
  selectInOrder({9, 2, 5});
  EXPECT_EQ(table_->selectedRows(), (std::vector<std::int32_t>{2, 5, 9}));
  // The focus stands on row 5, the last one set, so 2 shows that the lowest selected row counts as
  // current, not the focused one.
  EXPECT_EQ(table_->currentRow(), 2);
  table_->setCellText(2, 1, "changed");
  // Row 10 is one past the end of rows 0 to 9; the write must neither add a row nor disturb the
  // selection.
  table_->setCellText(10, 1, "no such row");
  EXPECT_EQ(table_->rowCount(), 10);
  EXPECT_EQ(table_->selectedRows(), (std::vector<std::int32_t>{2, 5, 9}));
  EXPECT_EQ(table_->cellText(2, 1), "changed");
}

TEST_F(ListViewTableTest, EveryRowSelectedOrNearlySoReadsBackAsTheRowsTheListShows) {
  addRows(300);
  LVITEMA every{};
  every.stateMask = LVIS_SELECTED;
  every.state = LVIS_SELECTED;
  // Item index -1 applies the state to all items of the list in one message.
  SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&every));
  std::vector<std::int32_t> all(300);
  for (std::int32_t row = 0; row < 300; ++row) all[static_cast<std::size_t>(row)] = row;
  EXPECT_EQ(table_->selectedRows(), all);

  // A row that a scan's batch added and the list has not been told of yet is not selected.
  const RowKey unshown = table_->reserveRow().key;
  table_->appendReservedRow(unshown);
  EXPECT_EQ(table_->rowCount(), 301);
  EXPECT_EQ(table_->selectedRows(), all);
  // Now the list learns of row 300, which has to arrive unselected although all the others are
  // selected.
  table_->settle();
  EXPECT_EQ(table_->selectedRows(), all);

  for (const std::int32_t dropped : {0, 150, 299}) {
    LVITEMA one{};
    // A mask with the state left at zero clears the selection of that row. The second message
    // below sets it again, so the next pass starts from the full selection.
    one.stateMask = LVIS_SELECTED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(dropped),
                 reinterpret_cast<LPARAM>(&one));
    std::vector<std::int32_t> rest = all;
    // Row numbers equal their index in the vector, so erasing at that offset removes exactly the
    // dropped row.
    rest.erase(rest.begin() + dropped);
    EXPECT_EQ(table_->selectedRows(), rest) << dropped;
    one.state = LVIS_SELECTED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(dropped),
                 reinterpret_cast<LPARAM>(&one));
  }
}

TEST_F(ListViewTableTest, AWriteToARowInSightIsDrawnWhereverTheListIsScrolled) {
  // A hidden window collects no update region, so the list has to be on the screen; SW_SHOWNA
  // shows it without taking the activation.
  ShowWindow(parent_, SW_SHOWNA);
  std::vector<RowKey> keys;
  for (int i = 0; i < 2000; ++i) {
    keys.push_back(table_->reserveRow().key);
    table_->appendReservedRow(keys.back());
  }
  table_->settle();
  for (const int scrolledTo : {0, 1000, 1999}) {
    SendMessageA(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(scrolledTo), FALSE);
    const auto top = static_cast<int>(SendMessageA(list_, LVM_GETTOPINDEX, 0, 0));
    const auto perPage = static_cast<int>(SendMessageA(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    // The first and the last row wholly in sight are drawn; a row far below is left until it
    // is scrolled to (each row drawn costs a round trip to the window system under Wine).
    for (const int row : {top, top + perPage - 1, top + perPage + 5}) {
      // With the list scrolled to its end, top + perPage is about 2000 and the row five further
      // down does not exist.
      if (row >= 2000) continue;
      const bool inSight = row < top + perPage;
      RECT place{};
      // The message reads this field as the part of the item to measure and then overwrites it
      // with the left edge.
      place.left = LVIR_BOUNDS;
      SendMessageA(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&place));
      // Paints whatever is pending and so empties the update region; what is found in it
      // afterwards comes from the write below.
      UpdateWindow(list_);
      table_->setReservedCellText(keys[static_cast<std::size_t>(row)], 1,
                                  "digest " + std::to_string(scrolledTo));
      table_->settle();
      RECT update{};
      const bool drawn = GetUpdateRect(list_, &update, FALSE) != FALSE;
      EXPECT_EQ(drawn, inSight) << "row " << row << " with row " << top << " at the top";
      RECT both{};
      // An overlap is enough: the region may be larger or smaller than the row, but it must touch
      // it.
      if (inSight) {
        EXPECT_TRUE(IntersectRect(&both, &update, &place)) << row;
      }
    }
  }
}

TEST_F(ListViewTableTest, ReorderMovesRowsAndKeysButNotTheSelection) {
  std::array<RowKey, 3> keys{};
  for (int i = 0; i < 3; ++i) {
    const AppendedRow row = table_->appendKeyedRow();
    keys[static_cast<std::size_t>(i)] = row.key;
    table_->setKeyedCellText(row.key, 0, "r" + std::to_string(i));
    table_->setKeyedCellText(row.key, 7, "sha256 of r" + std::to_string(i));
  }
  selectInOrder({0});
  // Each entry names the old row that moves to that place, so {2, 0, 1} turns r0, r1, r2 into r2,
  // r0, r1.
  const std::array<std::int32_t, 3> order = {2, 0, 1};
  table_->reorderRows(order);
  EXPECT_EQ(table_->cellText(0, 0), "r2");
  EXPECT_EQ(table_->cellText(1, 0), "r0");
  EXPECT_EQ(table_->cellText(2, 0), "r1");
  EXPECT_EQ(table_->cellText(0, 7), "sha256 of r2") << "the SHA256 cell moves with its row";
  EXPECT_EQ(table_->selectedRows(), (std::vector<std::int32_t>{0})) << "it now marks r2";
  // A scan still filling row r0 writes where that row stands now.
  table_->setKeyedCellText(keys[0], 1, "digest of r0");
  EXPECT_EQ(table_->cellText(1, 1), "digest of r0");

  table_->clearRows();
  EXPECT_EQ(table_->rowCount(), 0);
  EXPECT_EQ(table_->currentRow(), -1);
  table_->setKeyedCellText(keys[1], 1, "gone");
  // The new row takes the place 0 that r0 and later r2 had, so a stale key resolved by position
  // could show up in it.
  EXPECT_EQ(table_->appendRow(), 0);
  EXPECT_EQ(table_->cellText(0, 1), "") << "a cleared row's key writes nowhere";
}

}  // namespace
}  // namespace tessvar::win32
