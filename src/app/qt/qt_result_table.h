#pragma once
// The result table of the desktop program: rows in memory, selection in the list view.

#include <QItemSelectionModel>
#include <QPointer>

#include "app/common/column_sorter.h"
#include "app/common/row_reservations.h"
#include "app/common/row_store.h"
#include "app/qt/result_model.h"
#include "results/result_table.h"

namespace tessvar::qt {

// Rows live in a RowStore and reach the screen through model(); the selection and the current
// row are the ones of the list view whose selection model is attached.
//
// Another thread adds a row without waiting for the GUI thread: it reserves the row's key and
// index (reserveRow), then has the GUI thread append it (appendReservedRow). Reserved rows land
// in reservation order, so the index is the one the row gets, unless clearRows comes first
// (which ends every index held anyway). The rows and texts such a batch carries reach the view
// as one insertion and one changed range at settle(); every other operation tells the view at
// once. GUI thread unless said otherwise.
class QtResultTable final : public ReservingResultTable, public SortableTable {
 public:
  // An empty table with no selection attached.
  QtResultTable();
  ~QtResultTable() override;

  AppendedRow appendKeyedRow() override;
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override;
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override;
  Text cellText(std::int32_t row, std::int32_t column) const override;
  std::int32_t rowCount() const override;
  std::vector<std::int32_t> selectedRows() const override;
  std::int32_t currentRow() const override;
  void clearRows() override;
  void reorderRows(std::span<const std::int32_t> order) override;

  AppendedRow reserveRow() override { return reservations_.reserve(); }
  RowKey rowKey(std::int32_t row) const override { return rows_.keyAt(row); }
  RowKey nextRowKey() override { return reservations_.peekNextKey(); }
  void appendReservedRow(RowKey key) override;
  void setReservedCellText(RowKey key, std::int32_t column, Text text) override;

  std::string_view cellView(std::int32_t row, std::int32_t column) const override {
    return rows_.cell(row, column);
  }
  std::uint64_t clearCount() const override { return rows_.clearCount(); }
  std::uint64_t reorderCount() const override { return rows_.reorderCount(); }

  // Tells the view of the rows and texts that batches carried since the last settle.
  void settle();

  // The model for the list view.
  ResultModel& model() { return model_; }
  // Takes the selection from `selection`, a selection model over model().
  void attachSelection(QItemSelectionModel* selection);

 private:
  // Notes that rows first..last changed, for the next settle.
  void noteChanged(std::int32_t row);

  RowStore rows_;
  ResultModel model_;
  QPointer<QItemSelectionModel> selection_;
  RowReservations reservations_;
  std::int32_t changedFirst_ = -1;
  std::int32_t changedLast_ = -1;
};

}  // namespace tessvar::qt
