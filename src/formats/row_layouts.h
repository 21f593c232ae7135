#pragma once
// The text layouts of one result row.

#include <cstdint>

#include "base/text.h"
#include "results/result_table.h"

namespace tessvar {

// The cell texts of a row of `table`, SHA256 included. The table's thread.
ResultRow rowCells(const ResultTable& table, std::int32_t row);

// Six labelled lines (name, MD5, SHA1, size, time, path), each ending in CR LF; no version. A
// row with a SHA-256 has a seventh line for it after the SHA1 line. Any thread.
Text formatRowLines(const ResultRow& cells);
// As above, for a row of `table`. The table's thread.
Text formatRowLines(const ResultTable& table, std::int32_t row);

// All seven cells on one labelled line, fields joined by " ， ", ending in CR LF; a row with a
// SHA-256 has its field after the SHA1 field. Any thread.
Text formatRowOneLine(const ResultRow& cells);
// As above, for a row of `table`. The table's thread.
Text formatRowOneLine(const ResultTable& table, std::int32_t row);

// The KELM rule: MD5 + "|无动作|进程MD5|文件名," + name, no line end. Any thread.
Text formatRuleLine(const ResultRow& cells);
// As above, for a row of `table`. The table's thread.
Text formatRuleLine(const ResultTable& table, std::int32_t row);

}  // namespace tessvar
