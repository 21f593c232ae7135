/*
 * Passes the finished row to the sink before each append, then clears it; without a sink, rows
 * stay.
 */
#include "cli/streamed_rows.h"

namespace tessvar::cli {

void StreamedRows::flush() {
  if (!sink_ || rowCount() == 0) return;
  sink_(*this);
  clearRows();
}

AppendedRow StreamedRows::appendKeyedRow() {
  flush();
  return MemoryResultTable::appendKeyedRow();
}

}  // namespace tessvar::cli
