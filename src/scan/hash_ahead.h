#pragma once
// A pool of hashing threads that read the files of a path list ahead of the one being shown,
// within a bounded window, so that the scan can show results strictly in list order.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/text_list.h"
#include "scan/file_facts.h"
#include "scan/file_hasher.h"

namespace tessvar {

// The facts and digests of one listed path, as a hashing thread found them.
struct PathResult {
  FileFacts facts;
  bool scanned = false;  // false for a path that gets no row (hashed stays empty)
  FileHash hashed;
};

class HashAhead {
 public:
  // Starts `workers` threads (at least 1) over `paths` (1-based). The scan's thread.
  HashAhead(const TextList& paths, std::int32_t workers);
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

  // The hashing thread count of a request (0: one per core). Any thread.
  static std::int32_t workerCount(std::int32_t requested);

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

  void work(std::size_t chunkSize, bool mayUseSecondThread);
  Slot& slotOf(std::int32_t i) { return slots_[static_cast<std::size_t>(i) % slots_.size()]; }
  void waitFor(std::int32_t i, Stage stage, const ReadProgress& progress);

  const TextList& paths_;
  const std::int32_t count_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable workerWake_;
  std::condition_variable scanWake_;
  std::int32_t nextToClaim_ = 1;
  std::int32_t nextToShow_ = 1;
  std::int64_t bytesAhead_ = 0;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> md5Wanted_{true};
  std::atomic<bool> sha1Wanted_{true};
  std::vector<std::thread> threads_;
};

}  // namespace tessvar
