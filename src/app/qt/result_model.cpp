#include "app/qt/result_model.h"

#include <array>

#include "app/common/window_layout.h"
#include "app/qt/qtext.h"

namespace tessvar::qt {
ResultModel::ResultModel(const MemoryResultTable& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {}

int ResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_.rowCount();
}

int ResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return toQString(rows_.cellRef(index.row(), index.column()));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kResultColumnCount) return {};
  switch (role) {
    case Qt::DisplayRole:
      return uiQString(layout::kColumns[static_cast<std::size_t>(section)].title);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
      return {};
  }
}

Qt::ItemFlags ResultModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ResultModel::beginAppend(std::int32_t row) { beginInsertRows(QModelIndex(), row, row); }

void ResultModel::endAppend() { endInsertRows(); }

void ResultModel::beginClear() { beginResetModel(); }

void ResultModel::endClear() { endResetModel(); }

void ResultModel::rowsAppended(std::int32_t, std::int32_t) {}

void ResultModel::cellChanged(std::int32_t row, std::int32_t) {
  // The whole row: a range makes the view repaint once instead of locating the cell, which
  // costs a pass over every row right after an append.
  emit dataChanged(index(row, 0), index(row, kResultColumnCount - 1), {Qt::DisplayRole});
}

void ResultModel::rowsReordered() {
  const int rows = rows_.rowCount();
  if (rows == 0) return;
  // Texts changed places, row positions did not: the selection must stay where it is, so
  // this is a change of data, not of layout.
  emit dataChanged(index(0, 0), index(rows - 1, kResultColumnCount - 1), {Qt::DisplayRole});
}

void ResultModel::rowsCleared() {}

}  // namespace tessvar::qt
