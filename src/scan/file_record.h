#pragma once
// One listed file as a scan found it: the form in which the engine hands its results to every
// front end, and the sink that receives them.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "base/text.h"
#include "digest/digest_kind.h"
#include "scan/file_facts.h"

namespace tessvar {

// How the scan of one listed path ended.
enum class FileOutcome {
  Done,              // every wanted digest was computed
  Skipped,           // the path gets no row (a folder, a special file, a path that is gone)
  NotOpened,         // the file could not be opened
  ReadError,         // it opened, but could not be read to its end
  ChangedWhileRead,  // it changed, or was replaced, while it was read
};

// The facts, version text and digests of one listed path. A plain value.
struct FileRecord {
  Text path;               // the path as listed, in bytes
  Text name;               // the part after the last separator
  std::int64_t size = -1;  // bytes
  LocalDateTime modified;  // the last write in local time, as the window shows it
  Text modifiedText;       // that time as the window's text ("2009-7-4 9:5:3")
  // The last write as a point in time; nothing when the system gave none (the fallback shows).
  std::optional<std::chrono::system_clock::time_point> modifiedAt;
  Text version;  // empty when the file has none or it was not read
  // One slot per kind; empty when the kind was not wanted or could not be computed.
  std::array<std::optional<DigestBytes>, kDigestKindCount> digests;
  FileOutcome outcome = FileOutcome::Done;
  SkipReason skipReason = SkipReason::None;  // why a Skipped path gets no row
  Text reason;  // the system's reason or the read failure in words; empty when Done

  const std::optional<DigestBytes>& digest(DigestKind kind) const {
    return digests[static_cast<std::size_t>(kind)];
  }
  std::optional<DigestBytes>& digest(DigestKind kind) {
    return digests[static_cast<std::size_t>(kind)];
  }
  // The digest as hexadecimal text in the case asked for; empty when there is none.
  Text digestText(DigestKind kind, bool lowercase) const;
};

// A record with the facts the scan looked up for `path`, before anything is read. Any thread.
FileRecord recordOfFacts(const Text& path, const FileFacts& facts);

// Receives the records of a scan, in path order. The calls for one path come in this order:
// fileStarted, then versionRead and digestPassEnded as the passes go, then fileDone; a path that
// gets no row comes to fileDone alone. The scan's own thread.
class FileRecordSink {
 public:
  virtual ~FileRecordSink() = default;
  // The file gets a row: its path, name, size and time are known, nothing read yet.
  virtual void fileStarted(const FileRecord& record) = 0;
  // The version text was just read, before the MD5 pass moves its bar.
  virtual void versionRead(const FileRecord& record) = 0;
  // The pass that computes `kind` ended; record.digest(kind) holds the digest, or nothing when
  // it failed. Not called when a pass stops the scan.
  virtual void digestPassEnded(const FileRecord& record, DigestKind kind) = 0;
  // Everything about the path is known, its outcome too.
  virtual void fileDone(const FileRecord& record) = 0;
};

}  // namespace tessvar
