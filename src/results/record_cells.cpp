/*
 * Turns a scan record into table text, one column at a time or as a full row built from the same
 * per-column function.
 */
#include "results/record_cells.h"

#include <string>

namespace tessvar {

Text recordCellText(const FileRecord& record, ResultColumn column, bool lowercase) {
  switch (column) {
    case ResultColumn::Name:
      return record.name;
    case ResultColumn::Md5:
      return record.digestText(DigestKind::md5, lowercase);
    case ResultColumn::Sha1:
      return record.digestText(DigestKind::sha1, lowercase);
    case ResultColumn::Size:
      return std::to_string(record.size);
    case ResultColumn::Modified:
      return record.modifiedText;
    case ResultColumn::Version:
      return record.version;
    case ResultColumn::Path:
      return record.path;
    case ResultColumn::Sha256:
      return record.digestText(DigestKind::sha256, lowercase);
  }
  // Reached when the value matches none of the enumerators above, which gives an empty cell.
  return Text();
}

ResultRow recordCells(const FileRecord& record, bool lowercase) {
  ResultRow row;
  // Indices 0 to 7 are cast straight to ResultColumn, so the enumerator order decides where a text
  // lands: Sha256 is 7, the last cell.
  for (std::int32_t column = 0; column < kTableColumnCount; ++column) {
    row[static_cast<std::size_t>(column)] =
        recordCellText(record, static_cast<ResultColumn>(column), lowercase);
  }
  return row;
}

}  // namespace tessvar
