#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "base/new_file.h"

namespace tessvar {

Text lastSystemErrorText() { return std::strerror(errno); }

Failure lastSystemFailure() {
  const int code = errno;
  return {code, std::strerror(code)};
}

NewFileResult writeNewFile(const Text& path, std::string_view bytes, Text* reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return NewFileResult::NameTaken;
    *reason = lastSystemErrorText();
    return NewFileResult::Failed;
  }
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (!ok) *reason = lastSystemErrorText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    *reason = lastSystemErrorText();
  }
  if (!ok)
    return ::unlink(path.c_str()) == 0 ? NewFileResult::PartRemoved : NewFileResult::PartLeft;
  return NewFileResult::Written;
}

Expected<void> replaceFileWhole(const Text& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const Text folder = slash == Text::npos ? Text() : path.substr(0, slash + 1);
  std::random_device seed;
  std::mt19937 random(seed());
  // A name taken by another file is tried again with other letters; a few tries are plenty.
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const Text part = folder + ".tessvar-" + suffix + ".part";
    Text reason;
    switch (writeNewFile(part, bytes, &reason)) {
      case NewFileResult::NameTaken:
        continue;
      case NewFileResult::Written:
        if (::rename(part.c_str(), path.c_str()) != 0) {
          const Failure failure = lastSystemFailure();
          ::unlink(part.c_str());
          return Unexpected{failure};
        }
        return {};
      case NewFileResult::Failed:
      case NewFileResult::PartRemoved:
      case NewFileResult::PartLeft:
        return Unexpected{Failure{0, reason}};
    }
  }
  return Unexpected{Failure{EEXIST, std::strerror(EEXIST)}};
}

Expected<void> probeNewFileIn(const Text& directory) {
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
  const Text path(buffer, static_cast<std::size_t>(length));
  const std::size_t slash = path.find_last_of('/');
  if (slash == Text::npos) return ".";
  return slash == 0 ? Text("/") : path.substr(0, slash);
}

}  // namespace tessvar
