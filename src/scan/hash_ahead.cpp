#include "scan/hash_ahead.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <system_error>

#include "base/ui_text.h"
#include "reading/open_file_gate.h"
#include "reading/open_file_room.h"
#include "reading/path_looks.h"
#include "scan/file_facts.h"
#include "scan/small_file_hasher.h"

namespace tessvar {
namespace {

// How far the threads may run ahead of the path being shown: in paths, and in bytes of the
// files taken (a single larger file is still taken when it is the next to show).
constexpr std::int32_t kPathsAheadPerWorker = 128;
constexpr std::int64_t kBytesAhead = std::int64_t{512} * 1024 * 1024;
// Chunk buffers stay small enough to share the cache with the digests, and their sum bounded
// whatever the thread count.
constexpr std::size_t kLargestChunk = 1024 * 1024;
constexpr std::size_t kSmallestChunk = 64 * 1024;
constexpr std::size_t kAllChunks = 16 * 1024 * 1024;
// A change of 3 MiB of progress wakes the scan's thread; smaller steps cannot move a bar.
constexpr std::int64_t kProgressStep = 3 * 1024 * 1024;
// Files a hashing thread holds open at once: the file it reads, and with io_uring also its two
// rings and the folders of the runs it looks at and reads (at most one per FolderAnchors::
// kMinSharing paths of each). Some are kept for the rest of the program.
constexpr std::size_t kPlainFilesPerWorker = 1;
// The most hashing threads a pool grows to for a device that wants more readers than cores.
constexpr std::size_t kMostThreads = 64;
constexpr std::size_t kRingFilesPerWorker = 3 + 2 * (HashAhead::kSmallFileRun / 4);
constexpr std::size_t kFilesKeptForTheRest = 8;

// What a file that could not be read for want of memory shows.
FileHash outOfMemory(DigestsWanted wanted) {
  FileHash hashed;
  hashed.tried = wanted.kinds();
  hashed.opened = true;
  hashed.failure = uiText(UiText::ReasonOutOfMemory);
  return hashed;
}

// The facts of the paths a hashing thread is about to take: the next run's worth looked at with
// one submission where the platform can, else one path at a time. A lone thread starts looking
// at the run after while it reads and hashes this one, as no other thread takes those paths.
class FactsLookAhead {
 public:
  FactsLookAhead(const TextList& paths, bool alone, bool useRing)
      : paths_(paths), alone_(alone), looks_(useRing) {}

  FileFacts factsOf(std::int32_t i) {
    if (!looks_.available()) return queryFileFacts(paths_.item(i));
    const Clock::time_point now = Clock::now();
    if (!holds(i) || now - lookedAt_ > kFreshFor) {
      const bool inFlightServes =
          looks_.started() && startedFirst_ == i && now - startedAt_ <= kFreshFor;
      if (!inFlightServes) {
        if (looks_.started()) looks_.finish();  // paths another thread took, or an old look
        start(i, now);
      }
      take();
      if (alone_) start(i + static_cast<std::int32_t>(facts_.size()), Clock::now());
    }
    if (!holds(i)) return queryFileFacts(paths_.item(i));
    return facts_[static_cast<std::size_t>(i - first_)];
  }

 private:
  using Clock = std::chrono::steady_clock;
  // A look older than this is taken again (after a big file's read, or a wait for room): a
  // file changed since would otherwise be told as changed while it was read.
  static constexpr Clock::duration kFreshFor = std::chrono::milliseconds(20);

  bool holds(std::int32_t i) const {
    return i >= first_ && i < first_ + static_cast<std::int32_t>(facts_.size());
  }

  void start(std::int32_t i, Clock::time_point now) {
    if (i > paths_.count()) return;
    const auto count = std::min<std::size_t>(PathLooks::kMaxPaths,
                                             static_cast<std::size_t>(paths_.count() - i + 1));
    startedFirst_ = i;
    startedAt_ = now;
    looks_.start(std::span<const Text>(paths_.items().data() + (i - 1), count));
  }

  void take() {
    facts_.clear();
    first_ = startedFirst_;
    lookedAt_ = startedAt_;
    const std::span<const PathLook> looks = looks_.finish();
    for (std::size_t k = 0; k < looks.size(); ++k) {
      facts_.push_back(factsFromLook(paths_.item(first_ + static_cast<std::int32_t>(k)), looks[k]));
    }
  }

  const TextList& paths_;
  const bool alone_;
  PathLooks looks_;
  std::int32_t startedFirst_ = 0;  // the first path of the run in flight
  Clock::time_point startedAt_;
  std::int32_t first_ = 0;
  Clock::time_point lookedAt_;
  std::vector<FileFacts> facts_;  // of paths first_, first_ + 1, ...
};

}  // namespace

std::int32_t HashAhead::workerCount(std::int32_t requested) {
  if (requested > 0) return requested;
  return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

// The tools of one hashing thread, reused for every run it takes.
struct HashAhead::Worker {
  Worker(const TextList& paths, std::size_t chunkSize, bool mayUseSecondThread, bool useRings)
      : hasher(chunkSize, mayUseSecondThread),
        smallFiles(useRings ? BatchReading::fastest : BatchReading::plainCalls),
        // A pool of one thread is the only one that may look ahead of its own run.
        lookAhead(paths, !mayUseSecondThread, useRings) {
    unpublished.reserve(2 * kSmallFileRun + 2);
  }
  FileHasher hasher;
  SmallFileHasher smallFiles;
  FactsLookAhead lookAhead;
  std::vector<std::int32_t> run;
  std::vector<Text> runPaths;
  std::vector<FileFacts> runFacts;
  // The paths this thread claimed in its current step, so that none is left without a result
  // when memory runs out half-way (reserved ahead: recording one must not need memory).
  std::vector<std::int32_t> unpublished;
};

HashAhead::HashAhead(const TextList& paths, std::int32_t workers,
                     std::span<const FileIdentity> listed, std::unique_ptr<ReadingPolicy> policy,
                     DigestsWanted wanted)
    : paths_(paths),
      count_(paths.count()),
      listed_(listed),
      policy_(policy ? std::move(policy) : std::make_unique<ReadingPolicy>()),
      slots_(static_cast<std::size_t>(workerCount(workers) * kPathsAheadPerWorker)) {
  setWanted(wanted);
  // A file system that refused opens in an earlier scan may have more room now.
  resetOpenRoom();
  // A low open-file limit lowers the thread count, then turns io_uring off, rather than fail
  // files with "Too many open files".
  const std::size_t room = openFileRoom();
  const std::size_t usable = room > kFilesKeptForTheRest ? room - kFilesKeptForTheRest : 0;
  auto threads = static_cast<std::size_t>(workerCount(workers));
  threads = std::max<std::size_t>(1, std::min(threads, usable / kPlainFilesPerWorker));
  useRings_ = usable / threads >= kRingFilesPerWorker;
  chunkSize_ = std::clamp(kAllChunks / (threads * 5), kSmallestChunk, kLargestChunk);
  mayUseSecondThread_ = threads > 1;
  std::lock_guard threadsLock(threadsMutex_);
  const std::size_t roomFor = usable / (useRings_ ? kRingFilesPerWorker : kPlainFilesPerWorker);
  poolCap_ = workers > 0 ? threads : std::max(threads, std::min(roomFor, kMostThreads));
  threads_.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    // The system gives no more threads: the scan goes on with those it has, or on its own.
    if (!startWorker()) break;
  }
  poolSize_.store(threads_.size(), std::memory_order_relaxed);
}

HashAhead::~HashAhead() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  workerWake_.notify_all();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(threadsMutex_);
    poolEnded_ = true;
    threads.swap(threads_);
  }
  for (std::thread& thread : threads) thread.join();
}

bool HashAhead::startWorker() {
  {
    std::lock_guard lock(mutex_);
    ++liveWorkers_;
  }
  try {
    threads_.emplace_back([this] { work(chunkSize_, mayUseSecondThread_); });
    return true;
  } catch (const std::system_error&) {
    std::lock_guard lock(mutex_);
    --liveWorkers_;
    poolCap_ = threads_.size();
    return false;
  }
}

void HashAhead::growTo(std::int32_t readers) {
  if (readers <= 0) return;
  std::lock_guard lock(threadsMutex_);
  const auto wanted = std::min(static_cast<std::size_t>(readers), poolCap_);
  while (!poolEnded_ && !cancelled_ && threads_.size() < wanted && startWorker()) {
  }
  poolSize_.store(threads_.size(), std::memory_order_relaxed);
}

std::size_t HashAhead::runFilesOf(const ReadingPlan& plan) const {
  // Fewer threads than the plan's readers (-j, or the open-file limit): each takes more files
  // at once, so about as many are in flight as the plan meant.
  const std::size_t pool = std::max<std::size_t>(1, poolSize_.load(std::memory_order_relaxed));
  const auto readers = static_cast<std::size_t>(std::max(plan.readers, 0));
  if (readers <= pool) return plan.runFiles;
  return std::clamp((readers + pool - 1) / pool, plan.runFiles, kSmallFileRun);
}

void HashAhead::setWanted(DigestsWanted wanted) {
  md5Wanted_.store(wanted.md5, std::memory_order_relaxed);
  sha1Wanted_.store(wanted.sha1, std::memory_order_relaxed);
  sha256Wanted_.store(wanted.sha256, std::memory_order_relaxed);
}

bool HashAhead::claim(std::int32_t& i, bool wait) {
  const auto window = static_cast<std::int32_t>(slots_.size());
  // A thread that waits starts again only when a whole run fits, so that runs stay long.
  const auto available = [&](std::int32_t room) {
    return nextToClaim_ <= count_ && nextToClaim_ + room <= nextToShow_ + window &&
           (bytesAhead_ < kBytesAhead || nextToClaim_ == nextToShow_);
  };
  const auto fullRun = static_cast<std::int32_t>(kSmallFileRun);
  std::unique_lock lock(mutex_);
  if (wait) {
    ++workersWaiting_;
    workerWake_.wait(lock, [&] {
      return cancelled_ || nextToClaim_ > count_ || available(fullRun) ||
             nextToClaim_ == nextToShow_;
    });
    --workersWaiting_;
  }
  if (cancelled_ || !available(1)) return false;
  // Told to the policy first: when that fails for want of memory, nothing is claimed.
  policy_->expect(nextToClaim_);
  i = nextToClaim_++;
  Slot& slot = slotOf(i);
  slot.index = i;
  slot.stage = Stage::Waiting;
  slot.bytesRead.store(0, std::memory_order_relaxed);
  slot.version.clear();
  slot.result = PathResult();
  return true;
}

PathResult HashAhead::publishFacts(std::int32_t i, const FileFacts& facts, DigestsWanted wanted) {
  PathResult result;
  result.facts = facts;
  result.scanned = skipReason(result.facts) == SkipReason::None;
  {
    std::lock_guard lock(mutex_);
    Slot& slot = slotOf(i);
    slot.result.facts = result.facts;
    slot.result.scanned = result.scanned;
    slot.md5Included = wanted.md5;
    slot.stage = Stage::Facts;
    if (result.scanned) bytesAhead_ += std::max<std::int64_t>(result.facts.size, 0);
    if (scanWaitsFor_ != i) return result;
  }
  scanWake_.notify_all();
  return result;
}

void HashAhead::publishHashes(std::span<const std::int32_t> paths, std::span<FileHash> hashed) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    for (std::size_t k = 0; k < paths.size(); ++k) {
      Slot& slot = slotOf(paths[k]);
      slot.result.hashed = std::move(hashed[k]);
      slot.stage = Stage::Done;
      wake = wake || scanWaitsFor_ == paths[k];
    }
  }
  if (wake) scanWake_.notify_all();
}

FileHash HashAhead::hashAlone(std::int32_t i, const FileFacts& facts, DigestsWanted wanted,
                              FileHasher& hasher) {
  Slot& slot = slotOf(i);
  std::int64_t lastStep = 0;
  bool versionShared = false;
  const ReadProgress progress = [&](std::int64_t bytes, const Text& version) {
    if (!versionShared) {
      versionShared = true;
      std::lock_guard lock(mutex_);
      slot.version = version;
    }
    slot.bytesRead.store(bytes, std::memory_order_relaxed);
    if (bytes / kProgressStep != lastStep) {
      lastStep = bytes / kProgressStep;
      std::lock_guard lock(mutex_);
      if (scanWaitsFor_ == i) scanWake_.notify_all();
    }
  };
  return hasher.hash(paths_.item(i), facts, wanted, progress, &cancelled_);
}

FileFacts HashAhead::checkedAgainstListing(std::int32_t i, FileFacts facts) const {
  if (listed_.empty() || !facts.attributes) return facts;
  const FileIdentity& was = listed_[static_cast<std::size_t>(i - 1)];
  const bool known = was.inode != 0 && facts.state.inode != 0;
  if (known && (was.device != facts.state.device || was.inode != facts.state.inode)) {
    facts.replacedSinceListed = true;
  }
  return facts;
}

void HashAhead::work(std::size_t chunkSize, bool mayUseSecondThread) {
  try {
    Worker worker(paths_, chunkSize, mayUseSecondThread, useRings_);
    for (;;) {
      try {
        if (!step(worker, true)) break;
      } catch (const std::bad_alloc&) {
        // Memory ran out outside the roads that expect it: the paths this step claimed get
        // their result all the same, or the scan would wait for them for ever.
        failUnpublished(worker);
      }
    }
  } catch (const std::bad_alloc&) {
    // Without its tools this thread takes no path; the others, or the scan's thread, go on.
  }
  bool last;
  {
    std::lock_guard lock(mutex_);
    last = --liveWorkers_ == 0;
  }
  if (last) scanWake_.notify_all();
}

void HashAhead::failUnpublished(Worker& worker) {
  const DigestsWanted wanted{md5Wanted_.load(), sha1Wanted_.load(), sha256Wanted_.load()};
  for (const std::int32_t i : worker.unpublished) {
    Stage stage;
    {
      std::lock_guard lock(mutex_);
      stage = slotOf(i).stage;
    }
    if (stage == Stage::Done) continue;
    policy_->settle(i);
    try {
      if (stage == Stage::Waiting) {
        publishFacts(i, checkedAgainstListing(i, queryFileFacts(paths_.item(i))), wanted);
      }
      FileHash hashed = outOfMemory(wanted);
      publishHashes(std::span(&i, 1), std::span(&hashed, 1));
    } catch (const std::bad_alloc&) {
      // Not even that: the path is told as one whose lookup failed for want of memory.
      std::lock_guard lock(mutex_);
      Slot& slot = slotOf(i);
      if (slot.stage == Stage::Waiting) {
        slot.result.facts.attributes.reset();
        slot.result.facts.lookupError = ENOMEM;
        slot.result.scanned = false;
      }
      slot.stage = Stage::Done;
    }
  }
  worker.unpublished.clear();
  scanWake_.notify_all();
}

bool HashAhead::step(Worker& worker, bool wait) {
  // A run of small files in list order, taken one by one while they come, to be read and hashed
  // together; the first file that is not small, or lies on another device, ends the run and is
  // read alone after it. Each is read in a turn of its device's readers.
  const DigestsWanted wanted{md5Wanted_.load(std::memory_order_relaxed),
                             sha1Wanted_.load(std::memory_order_relaxed),
                             sha256Wanted_.load(std::memory_order_relaxed)};
  const bool anyWanted = wanted.md5 || wanted.sha1 || wanted.sha256;
  worker.run.clear();
  worker.runPaths.clear();
  worker.runFacts.clear();
  worker.unpublished.clear();
  ReadingPolicy::Device device;
  ReadingPolicy::Turn turn;
  std::int32_t alone = 0;
  PathResult aloneResult;
  std::int32_t i = 0;
  while (worker.run.size() < (worker.run.empty() ? kSmallFileRun : runFilesOf(device.plan)) &&
         claim(i, wait && worker.run.empty())) {
    worker.unpublished.push_back(i);
    PathResult result =
        publishFacts(i, checkedAgainstListing(i, worker.lookAhead.factsOf(i)), wanted);
    const bool small = result.facts.size <= kSmallFileSize;
    if (result.scanned && anyWanted && small &&
        (worker.run.empty() || storageKeyOf(paths_.item(i), result.facts.state) == device.key)) {
      if (worker.run.empty()) {
        device = policy_->deviceOf(paths_.item(i), result.facts.state);
        growTo(device.plan.readers);
        turn = policy_->waitForTurn(device, i);
      }
      worker.run.push_back(i);
      worker.runPaths.push_back(paths_.item(i));
      worker.runFacts.push_back(result.facts);
      continue;
    }
    alone = i;
    aloneResult = std::move(result);
    break;
  }
  if (worker.run.empty() && alone == 0) return false;
  // The rest of the run is read in the turn of its first path.
  if (worker.run.size() > 1) policy_->settle(std::span(worker.run).subspan(1));
  const bool aloneRead = alone != 0 && aloneResult.scanned && anyWanted;
  // A file read alone on the run's device follows it in the same turn.
  const bool keepTurn = aloneRead && turn.holds() &&
                        storageKeyOf(paths_.item(alone), aloneResult.facts.state) == device.key;
  if (!worker.run.empty()) {
    std::vector<FileHash> hashed;
    try {
      // The lanes hash what was read while the device serves another thread.
      hashed = worker.smallFiles.hash(worker.runPaths, worker.runFacts, wanted, worker.hasher, [&] {
        if (!keepTurn) turn.release();
      });
    } catch (const std::bad_alloc&) {
      // No room for the batch: each file alone, through the thread's own buffer.
      hashed.assign(worker.run.size(), outOfMemory(wanted));
      for (std::size_t k = 0; k < worker.run.size(); ++k) {
        try {
          hashed[k] = worker.hasher.hash(worker.runPaths[k], worker.runFacts[k], wanted, nullptr,
                                         &cancelled_);
        } catch (const std::bad_alloc&) {
        }
      }
    }
    publishHashes(worker.run, hashed);
  }
  if (alone != 0) {
    FileHash hashed;
    if (!aloneRead || keepTurn) policy_->settle(alone);
    if (aloneRead) {
      if (!keepTurn) {
        turn.release();
        const Text& path = paths_.item(alone);
        const ReadingPolicy::Device aloneDevice = policy_->deviceOf(path, aloneResult.facts.state);
        growTo(aloneDevice.plan.readers);
        turn = policy_->waitForTurn(aloneDevice, alone);
      }
      try {
        hashed = hashAlone(alone, aloneResult.facts, wanted, worker.hasher);
      } catch (const std::bad_alloc&) {
        hashed = outOfMemory(wanted);
      }
      turn.release();
    }
    publishHashes(std::span(&alone, 1), std::span(&hashed, 1));
  }
  return true;
}

bool HashAhead::stepHere() {
  if (!worker_) {
    try {
      worker_ = std::make_unique<Worker>(paths_, chunkSize_, false, useRings_);
    } catch (const std::bad_alloc&) {
      // Not even one thread's tools: each path shows its facts and the reason.
      std::int32_t i = 0;
      if (!claim(i, false)) return false;
      policy_->settle(i);
      const DigestsWanted wanted{md5Wanted_.load(), sha1Wanted_.load(), sha256Wanted_.load()};
      const PathResult result =
          publishFacts(i, checkedAgainstListing(i, queryFileFacts(paths_.item(i))), wanted);
      FileHash hashed = result.scanned ? outOfMemory(wanted) : FileHash();
      publishHashes(std::span(&i, 1), std::span(&hashed, 1));
      return true;
    }
  }
  return step(*worker_, false);
}

void HashAhead::waitFor(std::int32_t i, Stage stage, const ReadProgress& progress) {
  Slot& slot = slotOf(i);
  std::int64_t shown = -1;
  bool handedOn = false;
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
    if (beforeWaiting_ && !handedOn) {
      // Told once per wait: what the caller holds goes on before this thread stops for long.
      handedOn = true;
      lock.unlock();
      beforeWaiting_();
      lock.lock();
      continue;
    }
    if (liveWorkers_ == 0) {
      // No hashing thread is left to take the path: the scan's thread reads it itself.
      lock.unlock();
      const bool took = stepHere();
      lock.lock();
      if (took) continue;
    }
    scanWaitsFor_ = i;
    scanWake_.wait(lock);
    scanWaitsFor_ = 0;
    handedOn = false;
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
    if (workersWaiting_ == 0) return;
  }
  workerWake_.notify_all();
}

}  // namespace tessvar
