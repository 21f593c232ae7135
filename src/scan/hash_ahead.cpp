#include "scan/hash_ahead.h"

#include <algorithm>

#include "scan/file_facts.h"

namespace tessvar {
namespace {

// How far the threads may run ahead of the path being shown: in paths, and in bytes of the
// files taken (a single larger file is still taken when it is the next to show).
constexpr std::int32_t kPathsAheadPerWorker = 32;
constexpr std::int64_t kBytesAhead = std::int64_t{512} * 1024 * 1024;
// Chunk buffers stay small enough to share the cache with the digests, and their sum bounded
// whatever the thread count.
constexpr std::size_t kLargestChunk = 1024 * 1024;
constexpr std::size_t kSmallestChunk = 64 * 1024;
constexpr std::size_t kAllChunks = 16 * 1024 * 1024;
// A change of 3 MiB of progress wakes the scan's thread; smaller steps cannot move a bar.
constexpr std::int64_t kProgressStep = 3 * 1024 * 1024;

bool getsRow(const FileFacts& facts) {
  return facts.regularFile && facts.attributes >= 0 &&
         (facts.attributes & kAttributeDirectory) == 0;
}

}  // namespace

std::int32_t HashAhead::workerCount(std::int32_t requested) {
  if (requested > 0) return requested;
  return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

HashAhead::HashAhead(const TextList& paths, std::int32_t workers)
    : paths_(paths),
      count_(paths.count()),
      slots_(static_cast<std::size_t>(std::max(workers, 1) * kPathsAheadPerWorker)) {
  const auto threads = static_cast<std::size_t>(std::max(workers, 1));
  const std::size_t chunk = std::clamp(kAllChunks / (threads * 5), kSmallestChunk, kLargestChunk);
  threads_.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    threads_.emplace_back([this, chunk, threads] { work(chunk, threads > 1); });
  }
}

HashAhead::~HashAhead() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  workerWake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void HashAhead::setWanted(DigestsWanted wanted) {
  md5Wanted_.store(wanted.md5, std::memory_order_relaxed);
  sha1Wanted_.store(wanted.sha1, std::memory_order_relaxed);
}

void HashAhead::work(std::size_t chunkSize, bool mayUseSecondThread) {
  FileHasher hasher(chunkSize, mayUseSecondThread);
  const auto window = static_cast<std::int32_t>(slots_.size());
  for (;;) {
    std::unique_lock lock(mutex_);
    workerWake_.wait(lock, [&] {
      return cancelled_ || nextToClaim_ > count_ ||
             (nextToClaim_ < nextToShow_ + window &&
              (bytesAhead_ < kBytesAhead || nextToClaim_ == nextToShow_));
    });
    if (cancelled_ || nextToClaim_ > count_) return;
    const std::int32_t i = nextToClaim_++;
    Slot& slot = slotOf(i);
    slot.index = i;
    slot.stage = Stage::Waiting;
    slot.bytesRead.store(0, std::memory_order_relaxed);
    slot.version.clear();
    slot.result = PathResult();
    lock.unlock();

    const Text& path = paths_.item(i);
    PathResult result;
    result.facts = queryFileFacts(path);
    result.scanned = getsRow(result.facts);
    const std::int64_t size = result.scanned ? std::max<std::int64_t>(result.facts.size, 0) : 0;
    const DigestsWanted wanted{md5Wanted_.load(std::memory_order_relaxed),
                               sha1Wanted_.load(std::memory_order_relaxed)};
    lock.lock();
    slot.result.facts = result.facts;
    slot.result.scanned = result.scanned;
    slot.md5Included = wanted.md5;
    slot.stage = Stage::Facts;
    bytesAhead_ += size;
    lock.unlock();
    scanWake_.notify_all();

    if (result.scanned && (wanted.md5 || wanted.sha1)) {
      std::int64_t lastStep = 0;
      bool versionShared = false;
      const ReadProgress progress = [&](std::int64_t bytes, const Text& version) {
        if (!versionShared) {
          versionShared = true;
          std::lock_guard progressLock(mutex_);
          slot.version = version;
        }
        slot.bytesRead.store(bytes, std::memory_order_relaxed);
        if (bytes / kProgressStep != lastStep) {
          lastStep = bytes / kProgressStep;
          std::lock_guard progressLock(mutex_);
          scanWake_.notify_all();
        }
      };
      result.hashed = hasher.hash(path, result.facts, wanted, progress, &cancelled_);
    }
    lock.lock();
    slot.result.hashed = std::move(result.hashed);
    slot.stage = Stage::Done;
    lock.unlock();
    scanWake_.notify_all();
  }
}

void HashAhead::waitFor(std::int32_t i, Stage stage, const ReadProgress& progress) {
  Slot& slot = slotOf(i);
  std::int64_t shown = -1;
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool ready = slot.index == i && slot.stage >= stage;
    if (ready) return;
    const std::int64_t bytes = slot.index == i && slot.md5Included ? slot.bytesRead.load() : 0;
    if (progress && bytes / kProgressStep != shown / kProgressStep && bytes > 0) {
      shown = bytes;
      const Text version = slot.version;
      lock.unlock();
      progress(bytes, version);
      lock.lock();
      continue;
    }
    scanWake_.wait(lock);
  }
}

const FileFacts& HashAhead::factsOf(std::int32_t i) {
  waitFor(i, Stage::Facts, nullptr);
  return slotOf(i).result.facts;
}

bool HashAhead::scanned(std::int32_t i) { return slotOf(i).result.scanned; }

PathResult& HashAhead::resultOf(std::int32_t i, const ReadProgress& progress) {
  waitFor(i, Stage::Done, progress);
  return slotOf(i).result;
}

void HashAhead::release(std::int32_t i) {
  {
    std::lock_guard lock(mutex_);
    Slot& slot = slotOf(i);
    if (slot.result.scanned) bytesAhead_ -= std::max<std::int64_t>(slot.result.facts.size, 0);
    slot.index = 0;
    nextToShow_ = i + 1;
  }
  workerWake_.notify_all();
}

}  // namespace tessvar
