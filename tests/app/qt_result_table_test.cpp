// The result table over the list view: selection and current row from the view, writes that
// never move the selection, sorts that keep it at its positions, and rows reserved by another
// thread.

#include <QItemSelectionModel>
#include <QTableView>

#include "app/qt/qt_result_table.h"
#include "app/qt/qtext.h"
#include "qt_test_support.h"

namespace tessvar::testing {
namespace {

// The table is declared before the view, so the view is destroyed first and never outlives the
// model it shows.
class QtResultTableTest : public ::testing::Test {
 protected:
  QtResultTableTest() {
    view.setModel(&table.model());
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Must follow setModel, which gives the view a new selection model; one fetched earlier would
    // not be the one the view uses.
    table.attachSelection(view.selectionModel());
  }
  void addRows(int count) {
    for (int i = 0; i < count; ++i) {
      const RowKey key = table.appendKeyedRow().key;
      // After the append, rowCount() - 1 is the new row's index, so each text records the position
      // the row started at: "row0", "row1" and so on.
      table.setKeyedCellText(key, 0, "row" + std::to_string(table.rowCount() - 1));
    }
  }
  // Selects `row` as a Ctrl-click does.
  void select(int row) {
    // Select without Clear adds to what is already selected, and Rows widens the one index to the
    // full row.
    view.selectionModel()->select(table.model().index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  qt::QtResultTable table;
  QTableView view;
};

TEST_F(QtResultTableTest, EmptyTableHasNoRowsAndNoCurrentRow) {
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_TRUE(table.selectedRows().empty());
  EXPECT_EQ(table.currentRow(), -1);
  EXPECT_EQ(table.cellText(-1, 0), "");
  EXPECT_EQ(table.appendRow(), 0);
  EXPECT_EQ(table.cellText(0, 6), "");
}

TEST_F(QtResultTableTest, CurrentRowIsTheLowestSelectedNotTheFocusedOne) {
  addRows(10);
  select(9);
  select(2);
  select(5);
  // NoUpdate moves the focus to row 9 and leaves the selection as it is, so focus (9) and lowest
  // selected row (2) differ.
  view.selectionModel()->setCurrentIndex(table.model().index(9, 0), QItemSelectionModel::NoUpdate);
  EXPECT_EQ(table.selectedRows(), (std::vector<std::int32_t>{2, 5, 9}));
  EXPECT_EQ(table.currentRow(), 2);
}

TEST_F(QtResultTableTest, WritesShowInTheModelAndLeaveTheSelectionAlone) {
  addRows(3);
  select(1);
  table.setCellText(1, 2, "<b>not bold</b>");
  // With rows 0 to 2 present, row 3 is one past the end: the write is dropped and adds no row.
  table.setCellText(3, 0, "beyond the last row");
  EXPECT_EQ(table.model().index(1, 2).data().toString(), QString("<b>not bold</b>"));
  EXPECT_EQ(table.rowCount(), 3);
  EXPECT_EQ(table.selectedRows(), (std::vector<std::int32_t>{1}));
  const std::string longCell(5000, 'x');
  table.setCellText(0, 6, longCell);
  EXPECT_EQ(table.cellText(0, 6), longCell);
}

TEST_F(QtResultTableTest, ReorderKeepsTheSelectionAtItsPositionsAndKeysFollowTheirRows) {
  addRows(3);
  const RowKey key = table.appendKeyedRow().key;  // row 3
  select(0);
  // A full reversal: "row0" goes from 0 to 3 and the keyed row from 3 to 0. Position 0 stays
  // selected, though it now holds the keyed row.
  const std::int32_t order[] = {3, 2, 1, 0};
  table.reorderRows(order);
  EXPECT_EQ(table.cellText(3, 0), "row0");
  EXPECT_EQ(table.model().index(3, 0).data().toString(), QString("row0"));
  EXPECT_EQ(table.selectedRows(), (std::vector<std::int32_t>{0}));
  table.setKeyedCellText(key, 1, "moved");
  EXPECT_EQ(table.cellText(0, 1), "moved");
}

TEST_F(QtResultTableTest, ClearRowsRemovesRowsSelectionAndFocus) {
  addRows(4);
  select(2);
  view.selectionModel()->setCurrentIndex(table.model().index(2, 0), QItemSelectionModel::NoUpdate);
  // This key belongs to row 4, which the clear removes. The later write through it must not reach
  // the new row 0 either.
  const RowKey stale = table.appendKeyedRow().key;
  table.clearRows();
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_TRUE(table.selectedRows().empty());
  EXPECT_EQ(table.currentRow(), -1);
  EXPECT_FALSE(view.selectionModel()->currentIndex().isValid());
  table.setKeyedCellText(stale, 0, "gone");  // a write for a cleared row does nothing
  EXPECT_EQ(table.appendRow(), 0);
  EXPECT_EQ(table.cellText(0, 0), "");
}

TEST_F(QtResultTableTest, ReservedRowsLandInReservationOrderAtTheirIndices) {
  addRows(2);
  const AppendedRow first = table.reserveRow();
  const AppendedRow second = table.reserveRow();
  // Reservations count towards the next index before anything is appended: two rows exist, so the
  // first gets 2 and the second 3.
  EXPECT_EQ(first.index, 2);
  EXPECT_EQ(second.index, 3);
  EXPECT_NE(first.key, second.key);
  table.appendReservedRow(first.key);
  table.appendReservedRow(second.key);
  table.setKeyedCellText(second.key, 0, "second");
  EXPECT_EQ(table.cellText(3, 0), "second");

  // A clear between a reservation and its append: the row still lands, first in the table.
  const AppendedRow pending = table.reserveRow();
  table.clearRows();
  // A reserved key survives the clear, unlike the key of a row already appended. Its index does
  // not: the row lands at 0, and the next reservation gets 1.
  table.appendReservedRow(pending.key);
  table.setKeyedCellText(pending.key, 0, "after the clear");
  EXPECT_EQ(table.cellText(0, 0), "after the clear");
  EXPECT_EQ(table.reserveRow().index, 1);
}

}  // namespace
}  // namespace tessvar::testing
