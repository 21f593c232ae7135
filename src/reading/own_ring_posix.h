#pragma once
// A ring of one thread's own: opened (unless turned off), fed a batch of entries, and every
// completion taken back whatever happens.

#include <liburing.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tessvar {

// Opens `ring` with `entries` entries for use by the calling thread alone, its completions'
// follow-up work done only when that thread waits for them (no interrupting wake-ups), or
// plainly where the kernel is older; a negative error number when TESSVAR_IO_URING=off is set
// or the kernel refuses io_uring.
// Rings are mapped and unmapped by system calls that no sanitizer sees, so a ring's memory may
// come back to another thread as a new ring; opening and closing in turn orders the two.
inline std::mutex& ringLifetimes() {
  static std::mutex lifetimes;
  return lifetimes;
}

inline int openOwnRing(unsigned entries, io_uring& ring) {
  const char* setting = std::getenv("TESSVAR_IO_URING");
  if (setting != nullptr && std::strcmp(setting, "off") == 0) return -EPERM;
  const std::lock_guard lock(ringLifetimes());
  const int own =
      io_uring_queue_init(entries, &ring, IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN);
  if (own != -EINVAL) return own;
  return io_uring_queue_init(entries, &ring, 0);
}

// Closes a ring opened by openOwnRing. The ring's thread.
inline void closeOwnRing(io_uring& ring) {
  const std::lock_guard lock(ringLifetimes());
  io_uring_queue_exit(&ring);
}

// Takes `count` completions from `ring`, waiting for them, and hands each one's tag and result
// to `take`; false when waiting failed. The ring's thread.
template <typename Take>
inline bool reapCompletions(io_uring& ring, unsigned count, Take take) {
  for (unsigned seen = 0; seen < count; ++seen) {
    io_uring_cqe* cqe = nullptr;
    int waited;
    do {
      waited = io_uring_wait_cqe(&ring, &cqe);
    } while (waited == -EINTR);
    if (waited < 0) return false;
    take(io_uring_cqe_get_data64(cqe), cqe->res);
    io_uring_cqe_seen(&ring, cqe);
  }
  return true;
}

// Submits the `expected` entries queued on `ring`, waits for them and hands each completion to
// `take`; false when the ring failed as a whole, after waiting for whatever the kernel took,
// which may still write into the caller's buffers until it completes. The ring's thread.
template <typename Take>
inline bool submitAndReap(io_uring& ring, unsigned expected, Take take) {
  int submitted;
  do {
    submitted = io_uring_submit_and_wait(&ring, expected);
  } while (submitted == -EINTR);
  const unsigned toReap = submitted < 0 ? 0u : static_cast<unsigned>(submitted);
  return reapCompletions(ring, toReap, take) && toReap == expected;
}

}  // namespace tessvar
