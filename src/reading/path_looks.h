#pragma once
// Looking at many paths at once: on Linux one io_uring submission asks the kernel for the
// facts of a whole run of paths, and the caller may go on with other work until it needs them.
// Where io_uring is refused (or on Windows), there is nothing to start and the caller looks at
// each path itself.

#include <cstdint>
#include <span>
#include <vector>

#include "base/text.h"

namespace tessvar {

// What one look at a path found (links followed): the fields its facts are made of.
struct PathLook {
  int error = 0;  // 0, or the system's error number when the path could not be looked at
  std::uint32_t mode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int32_t modifiedNanoseconds = 0;
  std::int64_t changedSeconds = 0;
  std::int32_t changedNanoseconds = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// One per thread, used only by the thread that made it (its ring serves that thread alone); one
// run of looks in flight at a time.
class PathLooks {
 public:
  // The most paths one run looks at.
  static constexpr std::size_t kMaxPaths = 64;

  // Opens the ring unless `useRing` is false, TESSVAR_IO_URING=off is set or the kernel refuses
  // it. The thread that will use it.
  explicit PathLooks(bool useRing = true);
  // Waits for a run still in flight. The owning thread.
  ~PathLooks();
  PathLooks(const PathLooks&) = delete;
  PathLooks& operator=(const PathLooks&) = delete;

  // True while runs can be started. The owning thread.
  bool available() const { return ring_ != nullptr; }
  // Starts looking at `paths` (at most kMaxPaths; the texts stay alive until finish) and
  // returns at once; false when nothing could be started. The owning thread, with no run in
  // flight.
  bool start(std::span<const Text> paths);
  // Waits for the run started last; its looks in the order of its paths, or empty when the
  // ring failed (the ring is then closed). The owning thread.
  std::span<const PathLook> finish();
  // True while a run is in flight. The owning thread.
  bool started() const { return inFlight_ > 0; }

 private:
  struct Ring;
  void closeRing();

  Ring* ring_ = nullptr;
  unsigned inFlight_ = 0;
  std::vector<PathLook> looks_;
};

}  // namespace tessvar
