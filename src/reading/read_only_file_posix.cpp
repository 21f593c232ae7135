#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>

#include "base/new_file.h"
#include "base/ui_text.h"
#include "reading/file_state_posix.h"
#include "reading/read_only_file.h"

namespace tessvar {
namespace {

constexpr std::intptr_t kClosed = -1;

// Reads until `size` bytes or the end; `readOnce` reads one piece at a byte offset.
template <typename ReadOnce>
std::optional<std::size_t> readFully(std::size_t size, ReadOnce readOnce) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = readOnce(done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// A lease's holder is told of a writer's open by SIGIO, whose default ends the process; the
// lease is let go at once, so the signal only has to be harmless.
void ignoreLeaseSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      ::sigaction(SIGIO, &ignore, nullptr);
    }
  });
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const Text& path, FileOpening opening) : handle_(kClosed) {
  if (path.empty()) return;
  const bool scanned = opening == FileOpening::scannedFile;
  if (scanned) place_.emplace();
  int fd;
  for (;;) {
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (scanned ? O_NONBLOCK : 0));
    } while (fd < 0 && errno == EINTR);
    // A file system out of room for one more open file is asked again once fewer are open.
    if (fd >= 0 || !scanned || !refusedForRoom(errno)) break;
    const int refusal = errno;
    if (!place_->waitAfterRefusal()) {
      errno = refusal;
      break;
    }
  }
  if (fd < 0) {
    openError_ = lastSystemErrorText();
    place_.reset();
    return;
  }
  if (scanned) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      place_.reset();
      notRegularFile_ = true;
      openError_ = uiText(UiText::ReasonNotRegularFile);
      return;
    }
  }
  handle_ = fd;
}

bool ReadOnlyFile::othersWriting() const {
  if (!isOpen()) return false;
  ignoreLeaseSignals();
  const int fd = static_cast<int>(handle_);
  // A read lease is refused while any open for writing exists; where the user may not take
  // one (a file of another owner, a file system without leases), nothing can be told.
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return false;
  }
  return errno == EAGAIN;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
}

bool ReadOnlyFile::isOpen() const { return handle_ != kClosed; }

std::optional<std::int64_t> ReadOnlyFile::length() const {
  struct stat st {};
  if (!isOpen() || ::fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

std::optional<FileState> ReadOnlyFile::state() const {
  struct stat st {};
  if (!isOpen() || ::fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
  return fileStateOf(st);
}

bool ReadOnlyFile::stillNamedBy(const Text& path) const {
  struct stat open {};
  struct stat named {};
  if (!isOpen() || ::fstat(static_cast<int>(handle_), &open) != 0 ||
      ::stat(path.c_str(), &named) != 0) {
    return false;
  }
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool ReadOnlyFile::sizeIsNotLength() const {
  struct statfs fs {};
  if (!isOpen() || ::fstatfs(static_cast<int>(handle_), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case 0x62656570UL:  // configfs
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
      return true;
    default:
      return false;
  }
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
  return readFully(size, [&](std::size_t done) {
    return ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
  });
}

}  // namespace tessvar
