#include "reading/small_file_batch.h"

#include "base/new_file.h"
#include "reading/open_file_gate.h"
#include "reading/read_only_file.h"

namespace tessvar {
namespace {

// Files opened at once by one submission; also the ring's registered file slots.
constexpr std::size_t kRingSlots = 64;

}  // namespace

SmallFileBatch::SmallFileBatch(std::size_t maxFileSize, BatchReading reading)
    : maxFileSize_(maxFileSize) {
  if (reading == BatchReading::fastest) ring_ = openRing(kRingSlots);
}

SmallFileBatch::~SmallFileBatch() { closeRing(ring_); }

std::span<const SmallFileRead> SmallFileBatch::read(std::span<const Text> paths) {
  results_.assign(paths.size(), SmallFileRead{});
  if (arenaFiles_ < paths.size()) {
    arena_ = std::make_unique_for_overwrite<char[]>(paths.size() * (maxFileSize_ + 1));
    arenaFiles_ = paths.size();
  }
  for (std::size_t first = 0; first < paths.size(); first += kRingSlots) {
    const std::size_t count = std::min(kRingSlots, paths.size() - first);
    // Once a file system refused an open for room, its files are opened one at a time.
    if (ring_ != nullptr && !openRoomLowered() && readWithRing(paths, first, count)) continue;
    for (std::size_t i = first; i < first + count; ++i) readPlain(paths[i], i);
  }
  return results_;
}

void SmallFileBatch::readPlain(const Text& path, std::size_t index) {
  ++plainCallFiles_;
  SmallFileRead& result = results_[index];
  ReadOnlyFile file(path, FileOpening::scannedFile);
  if (!file.isOpen()) {
    result = {SmallFileStatus::failed, {}, file.openError()};
    return;
  }
  // One byte more than the limit tells a file at the limit from a longer one.
  const std::optional<std::size_t> got = file.read(bufferOf(index), maxFileSize_ + 1);
  if (!got) {
    result = {SmallFileStatus::failed, {}, lastSystemErrorText()};
  } else if (*got > maxFileSize_) {
    result = {SmallFileStatus::tooLarge, {}, {}};
  } else {
    result = {SmallFileStatus::read,
              std::string_view(bufferOf(index), *got),
              {},
              file.state(),
              file.stillNamedBy(path),
              file.writersSeenAtOpen()};
  }
}

}  // namespace tessvar
