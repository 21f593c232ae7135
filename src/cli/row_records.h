#pragma once
// ffp's sink of a scan's records: each file that got a row is handed on as soon as the scan has
// finished it, so that a listing printed at once needs the memory of one record.

#include <functional>

#include "scan/file_record.h"

namespace tessvar::cli {

// Hands every record of a file that got a row to `handler`, in path order; paths that got none
// (folders, special files, paths that are gone) are told through the scan's pathSkipped. The
// scan's thread.
class RowRecords final : public FileRecordSink {
 public:
  using Handler = std::function<void(const FileRecord& record)>;

  explicit RowRecords(Handler handler) : handler_(std::move(handler)) {}

  void fileStarted(const FileRecord&) override {}
  void versionRead(const FileRecord&) override {}
  void digestPassEnded(const FileRecord&, DigestKind) override {}
  void fileDone(const FileRecord& record) override {
    if (record.outcome != FileOutcome::Skipped) handler_(record);
  }

 private:
  Handler handler_;
};

}  // namespace tessvar::cli
