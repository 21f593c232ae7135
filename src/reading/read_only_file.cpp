/*
 * Fills the caller's buffer by repeated readOnce calls, carrying the position and the end flag
 * from one read to the next.
 */
#include "reading/read_only_file.h"

namespace tessvar {

std::optional<std::size_t> ReadOnlyFile::read(void* buffer, std::size_t size) {
  if (!isOpen()) return std::nullopt;
  if (atEnd_) return 0;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const std::optional<std::size_t> got =
        readOnce(bytes + done, size - done, position_ + static_cast<std::int64_t>(done));
    if (!got) return std::nullopt;
    done += *got;
    // With 100 bytes expected and 4096 asked for, a read of 100 ends here; a request for exactly
    // 100 leaves the end to the next call.
    const bool shortAtExpectedEnd =
        *got > 0 && done < size && position_ + static_cast<std::int64_t>(done) == expectedLength_;
    if (*got == 0 || shortAtExpectedEnd) {
      atEnd_ = true;
      break;
    }
  }
  position_ += static_cast<std::int64_t>(done);
  return done;
}

}  // namespace tessvar
