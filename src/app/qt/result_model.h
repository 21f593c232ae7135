#pragma once
// The result table as a Qt item model, so a QTableView can show it.

#include <QAbstractTableModel>

#include "app/common/row_marks.h"
#include "app/common/row_store.h"

namespace tessvar::qt {

// Reads the cells of `rows` straight from memory, converting only the cells a view asks for.
// The model knows the rows it has been told of (publish): rows the store holds beyond them are
// told of in one range at the next publish. Rows are drawn on the background their marks give
// them, and the verdict column follows the table's columns while any row has a verdict. GUI
// thread.
class ResultModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The verdict column's index: after every column of the table, so theirs stay as they are.
  static constexpr int kVerdictColumn = kTableColumnCount;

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

  // Draws the rows with `marks`, which must outlive the model; null for no marks.
  void setMarks(const RowMarks* marks);
  // The marks changed: the verdict column comes or goes with them, every row is redrawn.
  void marksChanged();
  // True while the verdict column is there.
  bool verdictColumnShown() const { return verdictShown_; }

 private:
  const RowStore& rows_;
  const RowMarks* marks_ = nullptr;
  std::int32_t published_ = 0;
  bool verdictShown_ = false;
};

}  // namespace tessvar::qt
