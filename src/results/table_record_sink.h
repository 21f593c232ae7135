#pragma once
// The desktop windows' sink: a scan's records become the result table's rows, cell by cell, at
// the moments the windows show them.

#include "results/result_table.h"
#include "scan/file_record.h"
#include "scan/scan_ports.h"

namespace tessvar {

// Writes each file's row through `rows`: name, an empty MD5, size, time and path when the file
// starts, the version when it is read, each digest when its pass ends, in the case that
// `options` say at that moment. The scan's own thread (the writer may be a bridge to the GUI
// thread).
class TableRecordSink final : public FileRecordSink {
 public:
  TableRecordSink(RowWriter& rows, const ScanOptions& options) : rows_(rows), options_(options) {}

  void fileStarted(const FileRecord& record) override;
  void versionRead(const FileRecord& record) override;
  void digestPassEnded(const FileRecord& record, DigestKind kind) override;
  void fileDone(const FileRecord&) override {}

 private:
  void setCell(ResultColumn column, const Text& text);

  RowWriter& rows_;
  const ScanOptions& options_;
  RowKey row_ = kNoRowKey;
};

}  // namespace tessvar
