/*
 * Answers a view's questions one cell at a time and reports each change of shape between Qt's
 * begin and end calls. The store may run ahead of the views: published_ is the row count they were
 * told, and reads and change signals stay below it until publishRows raises it. Marks add
 * backgrounds and one extra column, which marksChanged brings in line with whether there are
 * verdicts.
 */
#include "app/qt/result_model.h"

#include <QBrush>
#include <QColor>

#include "app/common/window_layout.h"
#include "app/qt/qtext.h"

namespace tessvar::qt {

ResultModel::ResultModel(const RowStore& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {}

int ResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : published_;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return verdictShown_ ? kVerdictColumn + 1 : kTableColumnCount;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= published_) return {};
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == kVerdictColumn) {
        if (marks_ == nullptr) return {};
        return toQString(marks_->verdictCell(rows_.keyAt(index.row())));
      }
      return toQString(rows_.cell(index.row(), index.column()));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::BackgroundRole: {
      if (marks_ == nullptr) return {};
      const std::optional<RowShade> shade = marks_->background(rows_.keyAt(index.row()));
      if (!shade) return {};
      return QBrush(QColor(shade->red, shade->green, shade->blue));
    }
    default:
      return {};
  }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      if (section == kVerdictColumn) return uiQString(UiText::ColumnVerdict);
      // This title has its own constant, so it is answered before section serves as an index into
      // kColumns.
      if (section == columnIndex(ResultColumn::Sha256))
        return uiQString(layout::kSha256ColumnTitle);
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

void ResultModel::publishRows() {
  const std::int32_t rows = rows_.rowCount();
  // With 5 rows published and 8 in the store, rows 5 to 7 are inserted. A count that is not larger
  // is ignored here; endClear is what takes over a smaller one.
  if (rows <= published_) return;
  beginInsertRows(QModelIndex(), published_, rows - 1);
  published_ = rows;
  endInsertRows();
}

void ResultModel::rowsChanged(std::int32_t first, std::int32_t last) {
  // With 5 rows published, a change of 3 to 9 is cut to 3 to 4, and one of 6 to 9 becomes empty
  // and is dropped.
  last = std::min(last, published_ - 1);
  if (first < 0 || first > last) return;
  emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
}

// The store is to be emptied between this call and endClear, which takes the new count from it.
void ResultModel::beginClear() { beginResetModel(); }

void ResultModel::endClear() {
  published_ = rows_.rowCount();
  endResetModel();
}

void ResultModel::setMarks(const RowMarks* marks) {
  marks_ = marks;
  marksChanged();
}

void ResultModel::marksChanged() {
  const bool wanted = marks_ != nullptr && marks_->hasVerdicts();
  if (wanted && !verdictShown_) {
    beginInsertColumns(QModelIndex(), kVerdictColumn, kVerdictColumn);
    // Flipped inside the bracket because columnCount() depends on it: views must see the old count
    // before the insertion and the new one after.
    verdictShown_ = true;
    endInsertColumns();
  } else if (!wanted && verdictShown_) {
    beginRemoveColumns(QModelIndex(), kVerdictColumn, kVerdictColumn);
    verdictShown_ = false;
    endRemoveColumns();
  }
  // Without rows the last index would be row -1, so only the column change is told.
  if (published_ == 0) return;
  emit dataChanged(index(0, 0), index(published_ - 1, columnCount() - 1),
                   {Qt::DisplayRole, Qt::BackgroundRole});
}

}  // namespace tessvar::qt
