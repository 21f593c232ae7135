#pragma once
// A pool of hashing threads that read the files of a path list ahead of the one being shown,
// within a bounded window, so that the scan can show results strictly in list order.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "reading/read_only_file.h"

#include "base/text_list.h"
#include "scan/file_facts.h"
#include "scan/file_hasher.h"
#include "scan/reading_policy.h"

namespace tessvar {

// The facts and digests of one listed path, as a hashing thread found them.
struct PathResult {
  FileFacts facts;
  bool scanned = false;  // false for a path that gets no row (hashed stays empty)
  FileHash hashed;
};

class HashAhead {
 public:
  // Starts `workers` threads (0: one per core, and more while a device's plan wants more
  // readers, as a share's does) over `paths` (1-based): fewer where the open-file limit or the
  // system allows fewer, and none at all when no thread can be started (the scan's thread then
  // reads each file itself). `listed`, when not empty, gives for each path the file its
  // folder's listing found; a path that now names another file gets no row. Each device is read
  // as `policy` says (nullptr: as ioChoice() and the system say). The first files compute what
  // `wanted` asks, until setWanted. The scan's thread.
  HashAhead(const TextList& paths, std::int32_t workers, std::span<const FileIdentity> listed = {},
            std::unique_ptr<ReadingPolicy> policy = nullptr, DigestsWanted wanted = {});
  // Cancels what is still being read and joins every thread. The scan's thread.
  ~HashAhead();
  HashAhead(const HashAhead&) = delete;
  HashAhead& operator=(const HashAhead&) = delete;

  // The facts of path `i`, waiting for them. The scan's thread, for i = 1, 2, ... in order.
  const FileFacts& factsOf(std::int32_t i);
  // Whether path `i` gets a row. The scan's thread, after factsOf(i).
  bool scanned(std::int32_t i);
  // The finished result of path `i`, waiting for it; `progress` is called on this thread with
  // the bytes read so far (and the version text) while it waits, when the read computes MD5. The
  // scan's thread, after factsOf(i).
  PathResult& resultOf(std::int32_t i, const ReadProgress& progress);
  // Done with path `i`: its place goes to a later path. The scan's thread.
  void release(std::int32_t i);
  // What the files read from now on compute. Any thread.
  void setWanted(DigestsWanted wanted);
  // Called on the scan's thread, outside the lock, before each wait for a path that is not
  // ready and before it reads one itself; empty for nothing. The scan's thread, before the
  // first wait.
  void setBeforeWaiting(std::function<void()> beforeWaiting) {
    beforeWaiting_ = std::move(beforeWaiting);
  }

  // The hashing thread count of a request (0: one per core). Any thread.
  static std::int32_t workerCount(std::int32_t requested);

  // Small files read and hashed together by one thread at the most.
  static constexpr std::size_t kSmallFileRun = 64;

 private:
  enum class Stage { Waiting, Facts, Done };
  struct Slot {
    std::int32_t index = 0;  // the path it holds, 0 when free
    Stage stage = Stage::Waiting;
    std::atomic<std::int64_t> bytesRead{0};
    Text version;              // set with the first progress, under the mutex
    bool md5Included = false;  // the read computes MD5, so its progress is the MD5 bar's
    PathResult result;
  };

  struct Worker;
  void work(std::size_t chunkSize, bool mayUseSecondThread);
  // Takes and hashes one run of paths with `worker`'s tools; false when there was none to take.
  // `wait`: whether to wait for room. A hashing thread, or the scan's thread when no hashing
  // thread is left.
  bool step(Worker& worker, bool wait);
  // Gives every path the current step of `worker` claimed and left without a result the
  // out-of-memory result. A hashing thread, after memory ran out outside the expected roads.
  void failUnpublished(Worker& worker);
  // Hashes the next run on the scan's thread, when no hashing thread is left; false when there
  // was nothing to take. The scan's thread, without the lock.
  bool stepHere();
  // The facts of path `i` as the lookup gave them, checked against its listing.
  FileFacts checkedAgainstListing(std::int32_t i, FileFacts facts) const;
  // Takes the next path into `i`; false when there is none to take (after waiting for room,
  // when `wait`). A hashing thread.
  bool claim(std::int32_t& i, bool wait);
  // Shows `facts`, those of path `i`. A hashing thread.
  PathResult publishFacts(std::int32_t i, const FileFacts& facts, DigestsWanted wanted);
  // Shows the digests of `paths`, moved out of `hashed`. A hashing thread.
  void publishHashes(std::span<const std::int32_t> paths, std::span<FileHash> hashed);
  // Reads path `i` alone, its progress shown as it goes. A hashing thread.
  FileHash hashAlone(std::int32_t i, const FileFacts& facts, DigestsWanted wanted,
                     FileHasher& hasher);
  Slot& slotOf(std::int32_t i) { return slots_[static_cast<std::size_t>(i) % slots_.size()]; }
  void waitFor(std::int32_t i, Stage stage, const ReadProgress& progress);
  // Starts one hashing thread more; false when the system gives none. Under threadsMutex_.
  bool startWorker();
  // Adds hashing threads, up to `readers` and the room the open-file limit leaves, for a device
  // whose plan has more readers than the pool has threads (a share, whose round trips threads
  // wait out together). Only when the thread count was not asked for. A hashing thread.
  void growTo(std::int32_t readers);
  // The small files one batch of a device with `plan` takes. A hashing thread.
  std::size_t runFilesOf(const ReadingPlan& plan) const;

  const TextList& paths_;
  const std::int32_t count_;
  std::span<const FileIdentity> listed_;
  std::unique_ptr<ReadingPolicy> policy_;
  std::size_t chunkSize_ = 0;
  bool mayUseSecondThread_ = false;
  bool useRings_ = true;
  std::vector<Slot> slots_;
  std::function<void()> beforeWaiting_;  // the scan's thread only
  std::mutex mutex_;
  std::condition_variable workerWake_;
  std::condition_variable scanWake_;
  std::int32_t nextToClaim_ = 1;
  std::int32_t nextToShow_ = 1;
  std::int64_t bytesAhead_ = 0;
  std::int32_t scanWaitsFor_ = 0;    // the path the scan's thread sleeps for, 0 for none
  std::int32_t workersWaiting_ = 0;  // hashing threads asleep for room
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> md5Wanted_{true};
  std::atomic<bool> sha1Wanted_{true};
  std::atomic<bool> sha256Wanted_{false};
  std::mutex threadsMutex_;  // over threads_, poolCap_ and the pool's end
  std::vector<std::thread> threads_;
  std::size_t poolCap_ = 0;  // threads the pool may grow to; the first count when asked for
  bool poolEnded_ = false;
  std::atomic<std::size_t> poolSize_{0};  // threads started, read without threadsMutex_
  std::int32_t liveWorkers_ = 0;          // hashing threads still taking paths, under the mutex
  std::unique_ptr<Worker> worker_;        // the scan's thread's own, when no hashing thread is left
};

}  // namespace tessvar
