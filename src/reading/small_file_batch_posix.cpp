#include <fcntl.h>
#include <liburing.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "reading/folder_anchors_posix.h"
#include "reading/open_file_gate.h"
#include "reading/own_ring_posix.h"
#include "reading/small_file_batch.h"

namespace tessvar {

// One submission per batch: for each file an open straight into a registered slot, linked to a
// read from that slot, hard-linked to its close (which runs even when the read fails), and a
// statx by path that tells whether the read saw the whole file.
struct SmallFileBatch::Ring {
  io_uring ring{};
  std::size_t slots = 0;
};

namespace {

enum Operation : std::uint64_t { kOpen, kRead, kClose, kStatx, kOperations };

struct FileOutcome {
  int open = 0, read = 0, statx = 0;
  struct statx facts {};
};

}  // namespace

SmallFileBatch::Ring* SmallFileBatch::openRing(std::size_t slots) {
  auto* ring = new Ring;
  ring->slots = slots;
  // A kernel without io_uring, with it turned off, or a sandbox that forbids it refuses here.
  if (openOwnRing(static_cast<unsigned>(slots * kOperations), ring->ring) < 0) {
    delete ring;
    return nullptr;
  }
  if (io_uring_register_files_sparse(&ring->ring, static_cast<unsigned>(slots)) < 0) {
    closeOwnRing(ring->ring);
    delete ring;
    return nullptr;
  }
  return ring;
}

void SmallFileBatch::closeRing(Ring* ring) {
  if (ring == nullptr) return;
  closeOwnRing(ring->ring);
  delete ring;
}

bool SmallFileBatch::readWithRing(std::span<const Text> paths, std::size_t first,
                                  std::size_t count) {
  io_uring& ring = ring_->ring;
  std::vector<FileOutcome> outcomes(count);
  const FolderAnchors anchors(paths.subspan(first, count));
  for (std::size_t i = 0; i < count; ++i) {
    const auto slot = static_cast<unsigned>(i);
    const std::uint64_t tag = i * kOperations;
    io_uring_sqe* open = io_uring_get_sqe(&ring);
    io_uring_sqe* read = io_uring_get_sqe(&ring);
    io_uring_sqe* close = io_uring_get_sqe(&ring);
    io_uring_sqe* statx = io_uring_get_sqe(&ring);
    if (open == nullptr || read == nullptr || close == nullptr || statx == nullptr) {
      closeRing(ring_);
      ring_ = nullptr;
      return false;
    }
    // A registered slot is no descriptor of the process, and the kernel refuses O_CLOEXEC there.
    // Never waiting: a FIFO put in a file's place opens at once and reads as empty.
    io_uring_prep_openat_direct(open, anchors.folderOf(i), anchors.nameOf(i),
                                O_RDONLY | O_NOCTTY | O_NONBLOCK, 0, slot);
    open->flags |= IOSQE_IO_LINK;
    io_uring_sqe_set_data64(open, tag + kOpen);
    io_uring_prep_read(read, static_cast<int>(slot), bufferOf(first + i),
                       static_cast<unsigned>(maxFileSize_ + 1), 0);
    read->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
    io_uring_sqe_set_data64(read, tag + kRead);
    io_uring_prep_close_direct(close, slot);
    close->flags |= IOSQE_IO_HARDLINK;
    io_uring_sqe_set_data64(close, tag + kClose);
    // After the read: what the file is once read, for the caller to compare with what it was.
    io_uring_prep_statx(statx, anchors.folderOf(i), anchors.nameOf(i), 0,
                        STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_INO,
                        &outcomes[i].facts);
    io_uring_sqe_set_data64(statx, tag + kStatx);
  }
  std::optional<BatchOpens> running(std::in_place);
  const bool reaped = submitAndReap(ring, static_cast<unsigned>(count * kOperations),
                                    [&](std::uint64_t tag, int result) {
                                      FileOutcome& outcome = outcomes[tag / kOperations];
                                      switch (tag % kOperations) {
                                        case kOpen:
                                          outcome.open = result;
                                          break;
                                        case kRead:
                                          outcome.read = result;
                                          break;
                                        case kStatx:
                                          outcome.statx = result;
                                          break;
                                        default:
                                          break;  // a failed close of a file read changes nothing
                                      }
                                    });
  running.reset();
  if (!reaped) {
    closeRing(ring_);
    ring_ = nullptr;
    return false;
  }
  // Opens refused for room: the file system holds fewer open than the batch asked for, and the
  // refused files are opened one at a time below.
  const auto refused = std::ranges::count_if(
      outcomes, [](const FileOutcome& outcome) { return refusedForRoom(-outcome.open); });
  if (refused > 0) {
    noteBatchRefusedForRoom(static_cast<std::size_t>(std::ranges::count_if(
        outcomes, [](const FileOutcome& outcome) { return outcome.open >= 0; })));
  }
  for (std::size_t i = 0; i < count; ++i) {
    const FileOutcome& outcome = outcomes[i];
    SmallFileRead& result = results_[first + i];
    const bool readClean = outcome.open >= 0 && outcome.read >= 0 && outcome.statx >= 0 &&
                           S_ISREG(outcome.facts.stx_mode);
    const auto length = static_cast<std::size_t>(outcome.read);
    if (readClean && (length > maxFileSize_ || outcome.facts.stx_size > maxFileSize_)) {
      result = {SmallFileStatus::tooLarge, {}, {}};
    } else if (readClean && length == outcome.facts.stx_size) {
      const struct statx& after = outcome.facts;
      result = {
          SmallFileStatus::read,
          std::string_view(bufferOf(first + i), length),
          {},
          FileState{static_cast<std::int64_t>(after.stx_size),
                    static_cast<std::int64_t>(after.stx_mtime.tv_sec) * 1000000000 +
                        after.stx_mtime.tv_nsec,
                    static_cast<std::int64_t>(after.stx_ctime.tv_sec) * 1000000000 +
                        after.stx_ctime.tv_nsec,
                    static_cast<std::uint64_t>(makedev(after.stx_dev_major, after.stx_dev_minor)),
                    static_cast<std::uint64_t>(after.stx_ino)}};
    } else {
      // Any failure, a short read, something else than a regular file or a file that changed
      // meanwhile: the plain calls decide, and give the same reasons the rest of the program
      // gives.
      readPlain(paths[first + i], first + i);
    }
  }
  return true;
}

}  // namespace tessvar
