#pragma once
// The result table as a Qt item model, so a QTableView can show it.

#include <QAbstractTableModel>

#include "results/memory_result_table.h"

namespace tessvar::qt {

// Reads the cells of `rows` straight from memory; told of changes as the table's observer.
// GUI thread.
class ResultModel final : public QAbstractTableModel, public ResultTableObserver {
  Q_OBJECT

 public:
  // Mirrors `rows`, which must outlive the model. GUI thread.
  explicit ResultModel(const MemoryResultTable& rows, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Brackets the append of one row at `row`: Qt must hear of it before it happens. GUI thread.
  void beginAppend(std::int32_t row);
  void endAppend();
  // Brackets the removal of every row. GUI thread.
  void beginClear();
  void endClear();

  // ResultTableObserver: appends and clears are bracketed above, so only changes in place
  // are passed on here.
  void rowsAppended(std::int32_t first, std::int32_t count) override;
  void cellChanged(std::int32_t row, std::int32_t column) override;
  void rowsReordered() override;
  void rowsCleared() override;

 private:
  const MemoryResultTable& rows_;
};

}  // namespace tessvar::qt
