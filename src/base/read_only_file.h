#pragma once
// A file opened for reading only, without denying other openers; closed on every road out.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/text.h"

namespace tessvar {

// What tells one state of a file from another: its length, last write and identity. Fields a
// platform cannot give stay 0.
struct FileState {
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;  // last write, in the platform's time base
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  // True when both describe the same file with the same length and last write; an identity
  // that either side lacks is not compared. Any thread.
  bool sameAs(const FileState& other) const {
    const bool identityKnown = inode != 0 && other.inode != 0;
    return size == other.size && modifiedNs == other.modifiedNs &&
           (!identityKnown || (device == other.device && inode == other.inode));
  }
};

class ReadOnlyFile {
 public:
  // Opens `path` (system code page) for reading; an empty path fails. Any thread.
  explicit ReadOnlyFile(const Text& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // True when the open succeeded. Any thread.
  bool isOpen() const;
  // The system's reason when the open failed. Any thread.
  const Text& openError() const { return openError_; }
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
};

}  // namespace tessvar
