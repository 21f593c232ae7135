#pragma once
// A result table that hands each row on as soon as the scan has finished it and then forgets
// it, so that a listing of any length needs the memory of one row.

#include <functional>

#include "results/memory_result_table.h"

namespace tessvar::cli {

// Used on the scan's thread, which writes one row at a time: a row is finished when the next
// one is appended or when `flush` is called.
class StreamedRows : public MemoryResultTable {
 public:
  // Given a table holding the finished row alone.
  using RowSink = std::function<void(const MemoryResultTable& finished)>;

  // Rows are handed to `sink` from now on; an empty sink keeps every row, as a plain table.
  void streamTo(RowSink sink) { sink_ = std::move(sink); }
  // Hands on the last row, when streaming.
  void flush();

  AppendedRow appendKeyedRow() override;

 private:
  RowSink sink_;
};

}  // namespace tessvar::cli
