/*
 * Opens a file by descriptor and reads it either at the descriptor's own position or at a given
 * offset. The constructor settles whether the object is open, and the other methods test that or
 * rely on it. Calls interrupted by a signal are repeated, so callers do not see EINTR as an error.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_state_posix.h"
#include "base/new_file.h"
#include "base/read_only_file.h"

namespace tessvar {
namespace {

// Marks an object without a descriptor; 0 would not do, as it is a valid descriptor.
constexpr std::intptr_t kClosed = -1;

// Reads until `size` bytes or the end; `readOnce` reads one piece at a byte offset.
template <typename ReadOnce>
std::optional<std::size_t> readFully(std::size_t size, ReadOnce readOnce) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = readOnce(done);
    // An error drops the count of bytes already read, while the end of the file keeps it: asked
    // for 10 with 4 left, the result is 4.
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const Text& path) : handle_(kClosed) {
  // Leaves the object closed with an empty openError_, as no system call was made.
  if (path.empty()) return;
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor out of programs started later; O_NOCTTY keeps a terminal
    // opened by path from becoming the controlling one.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    openError_ = lastSystemErrorText();
    return;
  }
  handle_ = fd;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
}

bool ReadOnlyFile::isOpen() const { return handle_ != kClosed; }

std::optional<std::int64_t> ReadOnlyFile::length() const {
  struct stat st {};
  // Asks about the descriptor, not the path, so the answer holds for the opened file even after a
  // rename.
  if (!isOpen() || ::fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

std::optional<FileState> ReadOnlyFile::state() const {
  struct stat st {};
  if (!isOpen() || ::fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
  return fileStateOf(st);
}

// Reads at the descriptor's own position, which only these reads move (the positioned reads
// leave it alone), so `offset` is where it stands already.
std::optional<std::size_t> ReadOnlyFile::readOnce(char* bytes, std::size_t size, std::int64_t) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), bytes, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::nullopt;
  }
}

std::optional<std::size_t> ReadOnlyFile::readAt(std::int64_t offset, void* buffer,
                                                std::size_t size) {
  if (!isOpen() || offset < 0) return std::nullopt;
  auto* bytes = static_cast<char*>(buffer);
  const int fd = static_cast<int>(handle_);
  // Each pass moves buffer and file offset together: from offset 100 with 4 bytes done, it reads
  // at 104 into bytes + 4.
  return readFully(size, [&](std::size_t done) {
    return ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
  });
}

}  // namespace tessvar
