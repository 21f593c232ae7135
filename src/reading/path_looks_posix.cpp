/*
 * Looks up a run of paths with one submission of statx requests, split in two so that the caller
 * can work in between. start queues a request per path, tagged with the path's index; finish waits
 * for as many completions as the kernel took and turns its records into looks in path order. Once
 * the ring is closed, start returns false.
 */
#include <fcntl.h>
#include <liburing.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <memory>

#include "reading/folder_anchors_posix.h"
#include "reading/own_ring_posix.h"
#include "reading/path_looks.h"

namespace tessvar {

// The kernel runs each statx of the ring on a worker of its own, so a run in flight goes on
// while the caller hashes.
struct PathLooks::Ring {
  io_uring ring{};
  struct statx found[kMaxPaths] {};
  std::unique_ptr<FolderAnchors> anchors;  // of the run in flight
};

PathLooks::PathLooks(bool useRing) {
  if (!useRing) return;
  auto* ring = new Ring;
  if (openOwnRing(static_cast<unsigned>(kMaxPaths), ring->ring) < 0) {
    delete ring;
    return;
  }
  ring_ = ring;
}

PathLooks::~PathLooks() {
  if (started()) finish();
  closeRing();
}

void PathLooks::closeRing() {
  if (ring_ == nullptr) return;
  closeOwnRing(ring_->ring);
  delete ring_;
  ring_ = nullptr;
}

bool PathLooks::start(std::span<const Text> paths) {
  if (ring_ == nullptr || started() || paths.empty() || paths.size() > kMaxPaths) return false;
  looks_.assign(paths.size(), PathLook{});
  // The requests use these folder handles, and names that point into the caller's texts, which is
  // why those texts must outlive the run.
  ring_->anchors = std::make_unique<FolderAnchors>(paths);
  std::size_t queued = 0;
  for (; queued < paths.size(); ++queued) {
    io_uring_sqe* look = io_uring_get_sqe(&ring_->ring);
    if (look == nullptr) break;
    io_uring_prep_statx(
        look, ring_->anchors->folderOf(queued), ring_->anchors->nameOf(queued), 0,
        STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_INO,
        &ring_->found[queued]);
    io_uring_sqe_set_data64(look, queued);
  }
  int submitted;
  do {
    submitted = io_uring_submit(&ring_->ring);
  } while (submitted == -EINTR);
  // The kernel may take fewer requests than were queued, and only those complete: with 10 queued
  // and 7 taken, finish below waits for 7 and the run counts as failed.
  inFlight_ = submitted > 0 ? static_cast<unsigned>(submitted) : 0u;
  if (queued == paths.size() && inFlight_ == paths.size()) return true;
  // Something was refused: wait for what the kernel took, which writes into the ring's own
  // memory, then give up on the ring.
  finish();
  closeRing();
  return false;
}

std::span<const PathLook> PathLooks::finish() {
  const unsigned count = inFlight_;
  // Cleared before any return, so started() is false on every way out and the destructor does not
  // wait for the same run again.
  inFlight_ = 0;
  if (ring_ == nullptr || count == 0) return {};
  const bool reaped = reapCompletions(ring_->ring, count, [&](std::uint64_t tag, int result) {
    // Completions can arrive in any order, so the tag picks the look; a result of -2 is stored as
    // error 2.
    if (tag < looks_.size()) looks_[tag].error = result < 0 ? -result : 0;
  });
  if (!reaped) {
    closeRing();
    return {};
  }
  ring_->anchors.reset();
  for (std::size_t i = 0; i < looks_.size(); ++i) {
    PathLook& look = looks_[i];
    if (look.error != 0) continue;
    const struct statx& st = ring_->found[i];
    look.mode = st.stx_mode;
    look.size = static_cast<std::int64_t>(st.stx_size);
    look.modifiedSeconds = st.stx_mtime.tv_sec;
    look.modifiedNanoseconds = static_cast<std::int32_t>(st.stx_mtime.tv_nsec);
    look.changedSeconds = st.stx_ctime.tv_sec;
    look.changedNanoseconds = static_cast<std::int32_t>(st.stx_ctime.tv_nsec);
    // statx gives the device as two numbers; makedev joins them into the form of st_dev, which
    // FileState holds.
    look.device = static_cast<std::uint64_t>(makedev(st.stx_dev_major, st.stx_dev_minor));
    look.inode = st.stx_ino;
  }
  return looks_;
}

}  // namespace tessvar
