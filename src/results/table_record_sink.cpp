/*
 * Turns a scan's events into writes to one table row. The start of a file appends a row and keeps
 * its key, and the later events write their cells through that key, so a file's start must come
 * before its version and digests. The next file's start replaces the key.
 */
#include "results/table_record_sink.h"

#include <string>

namespace tessvar {

void TableRecordSink::fileStarted(const FileRecord& record) {
  row_ = rows_.appendKeyedRow().key;
  setCell(ResultColumn::Name, record.name);
  setCell(ResultColumn::Md5, Text());
  setCell(ResultColumn::Size, std::to_string(record.size));
  setCell(ResultColumn::Modified, record.modifiedText);
  setCell(ResultColumn::Path, record.path);
}

void TableRecordSink::versionRead(const FileRecord& record) {
  setCell(ResultColumn::Version, record.version);
}

void TableRecordSink::digestPassEnded(const FileRecord& record, DigestKind kind) {
  switch (kind) {
    case DigestKind::md5:
      // A failed MD5 pass leaves the empty cell the row started with.
      if (record.digest(kind)) {
        setCell(ResultColumn::Md5, record.digestText(kind, options_.lowercaseWanted()));
      }
      break;
    case DigestKind::sha1:
      // Unlike the MD5 cell, this one is written whether or not the pass gave a digest.
      setCell(ResultColumn::Sha1, record.digestText(kind, options_.lowercaseWanted()));
      break;
    case DigestKind::sha256:
      setCell(ResultColumn::Sha256, record.digestText(kind, options_.lowercaseWanted()));
      break;
  }
}

void TableRecordSink::setCell(ResultColumn column, const Text& text) {
  rows_.setKeyedCellText(row_, columnIndex(column), text);
}

}  // namespace tessvar
