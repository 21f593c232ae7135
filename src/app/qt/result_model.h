#pragma once
// The result table as a Qt item model, so a QTableView can show it.

#include <QAbstractTableModel>

#include "app/common/row_store.h"

namespace tessvar::qt {

// Reads the cells of `rows` straight from memory, converting only the cells a view asks for.
// The model knows the rows it has been told of (publish): rows the store holds beyond them are
// told of in one range at the next publish. GUI thread.
class ResultModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Mirrors `rows`, which must outlive the model. GUI thread.
  explicit ResultModel(const RowStore& rows, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Tells the views of every row the store holds and they do not know yet, as one insertion.
  void publishRows();
  // Tells the views that the texts of rows first..last changed, as one range.
  void rowsChanged(std::int32_t first, std::int32_t last);
  // Brackets the removal of every row.
  void beginClear();
  void endClear();
  // The rows the views know of.
  std::int32_t publishedRows() const { return published_; }

 private:
  const RowStore& rows_;
  std::int32_t published_ = 0;
};

}  // namespace tessvar::qt
