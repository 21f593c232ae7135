#pragma once
// How the files of each device are read: how many reading threads at once, how many small files
// in one batch, and the turns that keep to it when one list spans several devices.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>

#include "base/text.h"
#include "reading/read_only_file.h"
#include "scan/device_kind.h"

namespace tessvar {

// What the reading asks of each device: Auto asks the device; the others are taken for every
// device (ffp's --io).
enum class IoChoice { Auto, SolidState, SeekPenalty, Shared };

// How one device is read.
struct ReadingPlan {
  std::int32_t readers = 0;  // reading threads at once; 0: every thread of the scan
  std::size_t runFiles = 0;  // small files opened and read in one batch at the most
  bool inListOrder = false;  // turns go strictly by first path (a disk's seeks follow them)
  bool operator==(const ReadingPlan&) const = default;
};

// A share is read by this many threads, each with this many files open at once: the files in
// flight hide the round trips without nearing a server's limit of open handles. One file per
// thread: a batch of opens and reads in one ring waits out each round trip in turn on a share,
// where threads of their own wait them out together.
inline constexpr std::int32_t kSharedReaders = 16;
inline constexpr std::size_t kSharedRunFiles = 1;
// Storage of an unknown kind is read by one thread with this many small files at once.
inline constexpr std::size_t kUnknownRunFiles = 8;

// The plan for a device of `kind`. Any thread.
ReadingPlan readingPlanFor(DeviceKind kind);

// The choice that scans made from now on take. Set before a scan starts (ffp's main thread).
void setIoChoice(IoChoice choice);
// The choice set, Auto unless set. Any thread.
IoChoice ioChoice();

// One scan's devices: their plans, and the turns of the reading threads on each.
class ReadingPolicy {
 public:
  // The device of a file, with its plan.
  struct Device {
    std::uint64_t key = 0;
    ReadingPlan plan;
  };

  // A thread's place among a device's readers, given back when it ends (or at release()).
  class Turn {
   public:
    Turn() = default;
    Turn(Turn&& other) noexcept;
    Turn& operator=(Turn&& other) noexcept;
    ~Turn() { release(); }
    // Gives the place back at once. The thread that holds it.
    void release();
    // Whether it holds a place that must be given back. The thread that holds it.
    bool holds() const { return policy_ != nullptr; }

   private:
    friend class ReadingPolicy;
    Turn(ReadingPolicy* policy, std::uint64_t key) : policy_(policy), key_(key) {}
    ReadingPolicy* policy_ = nullptr;
    std::uint64_t key_ = 0;
  };

  // `choice` Auto asks `view` (nullptr: the system) for each device once. Any thread.
  explicit ReadingPolicy(IoChoice choice = ioChoice(), std::shared_ptr<DeviceView> view = nullptr);
  ReadingPolicy(const ReadingPolicy&) = delete;
  ReadingPolicy& operator=(const ReadingPolicy&) = delete;

  // The device of the file at `path` with state `state`. Any thread.
  Device deviceOf(const Text& path, const FileState& state);
  // Path `path` was taken by a reading thread, which will either wait for a turn with it or
  // settle it; until then no path after it gets a turn of a device with a limit, so that a
  // disk is read in list order. The claiming thread, in the order the paths are taken.
  void expect(std::int32_t path);
  // Path `path`, expected, needs no turn of its own (it is read in a turn already held, or not
  // read). Its reading thread.
  void settle(std::int32_t path);
  // As settle, for each of `paths` (the rest of a run, at once). Their reading thread.
  void settle(std::span<const std::int32_t> paths);
  // Waits for a place among `device`'s readers for the reading of paths from `first` on
  // (expected before): it comes when a place is free and no path waiting for this device is
  // lower, and, for a plan in list order, no lower path is still expected. A device whose
  // plan has no limit gives no turn. A reading thread, holding no other turn.
  Turn waitForTurn(const Device& device, std::int32_t first);
  // The threads holding a turn of the device of key `key`, and those waiting for one. Any
  // thread (tests).
  std::int32_t holders(std::uint64_t key);
  std::int32_t waiting(std::uint64_t key);

 private:
  struct Queue {
    std::int32_t reading = 0;
    std::set<std::int32_t> waiting;  // first paths
  };
  void giveBack(std::uint64_t key);
  // Marks path `path` settled; true when it was the lowest expected one. Under the mutex.
  bool settled(std::int32_t path);
  // Whether a path below `path` is still expected. Under the mutex.
  bool lowerExpected(std::int32_t path) const {
    return !settledFrom_.empty() && lowestExpected_ < path;
  }

  const IoChoice choice_;
  DeviceKinds kinds_;
  std::mutex mutex_;
  std::condition_variable turnFreed_;
  std::map<std::uint64_t, Queue> queues_;
  // Paths from lowestExpected_ on, as taken: true once settled or waiting. The paths are taken
  // in list order, so the lowest unsettled one is always at the front.
  std::deque<bool> settledFrom_;
  std::int32_t lowestExpected_ = 0;
  std::int32_t waiters_ = 0;
};

}  // namespace tessvar
