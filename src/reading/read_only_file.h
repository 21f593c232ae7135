#pragma once
// A file opened for reading only, without denying other openers; closed on every road out.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/text.h"
#include "reading/open_file_gate.h"

namespace tessvar {

// What tells one state of a file from another: its length, last write, last change of its
// contents or entry, and identity. Fields a platform cannot give stay 0.
struct FileState {
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;  // last write, in the platform's time base
  // Last change (ctime): a writer can put the last write back, but not this.
  std::int64_t changedNs = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  // True when both are known to be the same file, or when either side lacks an identity. Any
  // thread.
  bool sameFile(const FileState& other) const {
    const bool identityKnown = inode != 0 && other.inode != 0;
    return !identityKnown || (device == other.device && inode == other.inode);
  }
  // True when both describe the same file with the same length, last write and last change; a
  // field that either side lacks is not compared. Any thread.
  bool sameAs(const FileState& other) const {
    const bool changeKnown = changedNs != 0 && other.changedNs != 0;
    return size == other.size && modifiedNs == other.modifiedNs &&
           (!changeKnown || changedNs == other.changedNs) && sameFile(other);
  }
};

// Which file a path named when it was listed (inode and device; 0 when unknown).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// How a file is opened: any kind (a check file may be a pipe), or as a scanned file, which
// must be the regular file that was looked up and whose open never waits (a FIFO put in its
// place is refused, not waited on).
enum class FileOpening { anyKind, scannedFile };

class ReadOnlyFile {
 public:
  // Opens `path` (system code page) for reading; an empty path fails. A scanned file that is
  // not a regular file once open fails with `notRegularFile()` set. Any thread.
  explicit ReadOnlyFile(const Text& path, FileOpening opening = FileOpening::anyKind);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // True when the open succeeded. Any thread.
  bool isOpen() const;
  // The system's reason when the open failed. Any thread.
  const Text& openError() const { return openError_; }
  // True when the open found something else than a regular file (a scanned file only). Any
  // thread.
  bool notRegularFile() const { return notRegularFile_; }
  // True when the system tells that another program has the file open for writing now (Linux:
  // a read lease cannot be had; Windows: the open that denies writers failed); false where it
  // cannot tell. Any thread.
  bool othersWriting() const;
  // What the open itself saw of writers, at no cost: true only where the open tells (Windows).
  // Any thread.
  bool writersSeenAtOpen() const { return othersWritingAtOpen_; }
  // True when `path` still names the open file (links followed); false when it names another
  // file or nothing, or the open failed. Any thread.
  bool stillNamedBy(const Text& path) const;
  // True when the file lies on a file system whose sizes are no promise of the bytes a read
  // gives (Linux: procfs, sysfs and their kin, whose files are made as they are read). Any
  // thread.
  bool sizeIsNotLength() const;
  // The file's length in bytes, or nothing when it cannot be taken. Any thread.
  std::optional<std::int64_t> length() const;
  // The open file's state now, or nothing when it cannot be taken. Any thread.
  std::optional<FileState> state() const;
  // Reads from the current position until `size` bytes or the end of the file; the count read
  // (0 at the end), or nothing on a read error. Interrupted reads are retried, and once the end
  // has been seen no further system call is made. Any thread.
  std::optional<std::size_t> read(void* buffer, std::size_t size);
  // Tells the length the file had when it was looked up: a short read that ends exactly there
  // is taken as the end, which saves the read that would only confirm it. Any thread.
  void expectLength(std::int64_t length) { expectedLength_ = length; }
  // As read, from `offset`, leaving the current position alone. Any thread.
  std::optional<std::size_t> readAt(std::int64_t offset, void* buffer, std::size_t size);

 private:
  // One read of the platform at `offset`, the current position, up to `size` bytes (fewer is
  // no error); 0 at the end, nothing on an error.
  std::optional<std::size_t> readOnce(char* bytes, std::size_t size, std::int64_t offset);

  std::intptr_t handle_;
  bool atEnd_ = false;
  std::int64_t position_ = 0;
  std::int64_t expectedLength_ = -1;
  Text openError_;
  bool notRegularFile_ = false;
  bool othersWritingAtOpen_ = false;
  // A scanned file's place among the files the engine holds open (Linux), given back after
  // the close.
  std::optional<OpenFilePlace> place_;
};

}  // namespace tessvar
