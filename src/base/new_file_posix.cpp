#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/new_file.h"
#include "base/new_file_steps.h"

namespace tessvar {

Text lastSystemErrorText() { return std::strerror(errno); }

Failure lastSystemFailure() {
  const int code = errno;
  return {code, std::strerror(code)};
}

Expected<void, NewFileFailure> writeNewFile(const Text& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (!ok) failure = lastSystemFailure();
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = lastSystemFailure();
  }
  if (!ok) {
    const bool removed = ::unlink(path.c_str()) == 0;
    return Unexpected{NewFileFailure{
        removed ? NewFileTrouble::PartRemoved : NewFileTrouble::PartLeft, std::move(failure)}};
  }
  return {};
}

namespace new_file_steps {

Text folderPartOf(const Text& path) {
  const std::size_t slash = path.rfind('/');
  return slash == Text::npos ? Text() : path.substr(0, slash + 1);
}

Expected<void> movePartOver(const Text& part, const Text& path) {
  if (::rename(part.c_str(), path.c_str()) == 0) return {};
  const Failure failure = lastSystemFailure();
  ::unlink(part.c_str());
  return Unexpected{failure};
}

Failure namesTaken() { return Failure{EEXIST, std::strerror(EEXIST)}; }

}  // namespace new_file_steps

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
