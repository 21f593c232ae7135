#pragma once
// A scan's record as the cells of a result table's row.

#include "results/result_table.h"
#include "scan/file_record.h"

namespace tessvar {

// The text of `column` in the result table's row of `record`, digests in the case asked for.
// Any thread.
Text recordCellText(const FileRecord& record, ResultColumn column, bool lowercase);

// Every cell of the row of `record`: the seven and SHA256. Any thread.
ResultRow recordCells(const FileRecord& record, bool lowercase);

}  // namespace tessvar
