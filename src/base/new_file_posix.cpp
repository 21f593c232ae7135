/*
 * Creates files exclusively and supplies the steps that replaceFileWhole strings together, on
 * POSIX and Linux calls. Links are first followed to the real name; a file with several hard links
 * is then rewritten in place, while any other target gets a part file that is renamed over it.
 * Reasons come from errno, so they are captured before a clean-up call can change it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/new_file.h"
#include "base/new_file_steps.h"

namespace tessvar {

Text lastSystemErrorText() { return std::strerror(errno); }

Failure lastSystemFailure() {
  // Saved first, since the calls that build the text may change errno.
  const int code = errno;
  return {code, std::strerror(code)};
}

namespace {

// Links followed at most before a chain counts as a loop, as the kernel counts them.
constexpr int kMaxLinkHops = 40;

Expected<void, NewFileFailure> writeNewFileWithMode(const Text& path, std::string_view bytes,
                                                    mode_t mode) {
  // O_EXCL makes the check and the creation one step, and refuses even a link that points nowhere.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    const Failure failure = lastSystemFailure();
    if (failure.code == EEXIST)
      return Unexpected{NewFileFailure{NewFileTrouble::NameTaken, failure}};
    return Unexpected{NewFileFailure{NewFileTrouble::Failed, failure}};
  }
  std::size_t done = 0;
  bool ok = true;
  Failure failure;
  while (ok && done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal came before any byte was written, so the same write is simply repeated.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ok = false;
      break;
    }
    // A write may take less than asked: with 4096 of 10000 bytes taken, the next one starts at
    // 4096 with 5904 left.
    done += static_cast<std::size_t>(wrote);
  }
  if (!ok) failure = lastSystemFailure();
  // close may report a delayed write error. It runs even after a failed write, whose own reason is
  // then kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = lastSystemFailure();
  }
  if (!ok) {
    // Reached only when this call created the file, so another's file is not removed.
    const bool removed = ::unlink(path.c_str()) == 0;
    return Unexpected{NewFileFailure{
        removed ? NewFileTrouble::PartRemoved : NewFileTrouble::PartLeft, std::move(failure)}};
  }
  return {};
}

// Writes all of `bytes` at `offset`; false with errno set when the file takes no more.
bool writeAllAt(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    // A write of nothing sets no errno, so the caller's lastSystemFailure is given one here.
    if (wrote == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// The whole content of the open file `fd`, or nothing with errno set.
std::optional<std::string> readAll(int fd) {
  std::string content;
  char chunk[64 * 1024];
  for (;;) {
    // The bytes read so far are the offset, so the descriptor's own position plays no part.
    const ssize_t got = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(content.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return content;
    content.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

Expected<void, NewFileFailure> writeNewFile(const Text& path, std::string_view bytes) {
  return writeNewFileWithMode(path, bytes, 0644);
}

namespace new_file_steps {

Expected<Text> replacedTarget(const Text& path) {
  Text current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat facts {};
    // A missing name is returned as it stands, so a new file can be made there; for a dangling
    // link that is the name it points to.
    if (::lstat(current.c_str(), &facts) != 0 || !S_ISLNK(facts.st_mode)) return current;
    // st_size is the link's length, but some links, such as those in /proc, report 0; 255 is
    // assumed for them.
    std::string link(static_cast<std::size_t>(facts.st_size > 0 ? facts.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return Unexpected{lastSystemFailure()};
    link.resize(static_cast<std::size_t>(length));
    // A relative link counts from the folder that holds it: /a/b/x pointing to ../y becomes
    // /a/b/../y.
    current = link.starts_with('/') ? Text(link) : folderPartOf(current) + link;
  }
  return Unexpected{Failure{ELOOP, std::strerror(ELOOP)}};
}

bool sharedByLinks(const Text& target) {
  struct stat facts {};
  // A missing target gives false and so takes the part file road.
  return ::lstat(target.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_nlink > 1;
}

Expected<void> rewriteInPlace(const Text& target, std::string_view bytes) {
  // Opened without truncating, and for reading too, because the old text is kept to be put back on
  // failure. O_NOFOLLOW refuses a name that has become a link since replacedTarget looked.
  const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Unexpected{lastSystemFailure()};
  const std::optional<std::string> old = readAll(fd);
  if (!old) {
    const Failure failure = lastSystemFailure();
    ::close(fd);
    return Unexpected{failure};
  }
  // Room for the longer text first, so a full disk is met before any byte changes; file
  // systems without the call are written as they are.
  if (bytes.size() > old->size()) {
    // Mode 0 also raises the file's size at once, so a later failure has to cut it back to the old
    // length.
    const int reserved = ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size()));
    if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
      const Failure failure = lastSystemFailure();
      ::close(fd);
      return Unexpected{failure};
    }
  }
  // The cut comes last: 100 new bytes over 300 old ones would otherwise leave 200 old bytes
  // behind.
  if (!writeAllAt(fd, bytes, 0) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    const Failure failure = lastSystemFailure();
    // The old text back, as far as the file takes it: it fitted before.
    if (writeAllAt(fd, *old, 0)) {
      [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(old->size()));
    }
    ::close(fd);
    return Unexpected{failure};
  }
  if (::close(fd) != 0) return Unexpected{lastSystemFailure()};
  return {};
}

Expected<void, NewFileFailure> writePart(const Text& part, std::string_view bytes,
                                         const Text& target) {
  struct stat facts {};
  const bool replacing = ::stat(target.c_str(), &facts) == 0;
  // A part that will replace a file starts readable by its owner alone, so a private file's new
  // text is not open to others before movePartOver sets the final mode.
  return writeNewFileWithMode(part, bytes, replacing ? 0600 : 0644);
}

Text folderPartOf(const Text& path) {
  const std::size_t slash = path.rfind('/');
  // The slash stays so that a name can be appended: /a/b.txt gives /a/, and b.txt gives an empty
  // text, the current folder.
  return slash == Text::npos ? Text() : path.substr(0, slash + 1);
}

Expected<void> movePartOver(const Text& part, const Text& path) {
  struct stat replaced {};
  // Owner and mode are set on the part before the rename, so the file does not appear under its
  // name with the part's own ones.
  if (::stat(path.c_str(), &replaced) == 0) {
    // The owner first: a change of owner may clear the set-id bits that the mode then gives.
    if (::chown(part.c_str(), replaced.st_uid, replaced.st_gid) != 0) {
      // A user who is not the owner may still keep the group, one of his own.
      [[maybe_unused]] const int kept =
          ::chown(part.c_str(), static_cast<uid_t>(-1), replaced.st_gid);
    }
    ::chmod(part.c_str(), replaced.st_mode & 07777);
  }
  // The part lies in the target's folder, so the rename normally stays within one file system and
  // swaps the files in one step.
  if (::rename(part.c_str(), path.c_str()) == 0) return {};
  const Failure failure = lastSystemFailure();
  ::unlink(part.c_str());
  return Unexpected{failure};
}

Failure namesTaken() { return Failure{EEXIST, std::strerror(EEXIST)}; }

}  // namespace new_file_steps

Expected<void> probeNewFileIn(const Text& directory) {
  // mkstemp writes the real name over the X letters, so the same text then serves to remove the
  // probe.
  Text probe = directory + "/.tessvar-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return Unexpected{lastSystemFailure()};
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

Text userDocumentsDirectory() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? Text(home) : Text();
}

Text programDirectory() {
  char buffer[4096];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return ".";
  // readlink adds no terminating null, so the length it returns bounds the text.
  const Text path(buffer, static_cast<std::size_t>(length));
  const std::size_t slash = path.find_last_of('/');
  if (slash == Text::npos) return ".";
  // /opt/x/app gives /opt/x; /app has its only slash at 0 and gives / instead of an empty text.
  return slash == 0 ? Text("/") : path.substr(0, slash);
}

}  // namespace tessvar
