#include "reading/open_file_gate.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace tessvar {
namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
using Clock = std::chrono::steady_clock;
// A share or a user-space file system is told of a close after it returned: a lone open
// refused this soon after one of the engine's closes is tried again, waiting longer each time.
constexpr Clock::duration kCloseSettles = std::chrono::seconds(2);
constexpr Clock::duration kLongestPause = std::chrono::milliseconds(100);

struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t open = 0;         // places held
  std::size_t batches = 0;      // batches of opens running
  std::size_t most = kNoLimit;  // places that may be held at once
  bool refused = false;         // an open was refused for room in this scan
  Clock::time_point lastClose;  // of a place, or the end of a batch
};

Gate& gate() {
  static Gate shared;
  return shared;
}

// Lowers the limit to `allowed` places (at least one). Under the mutex.
void lowerTo(Gate& g, std::size_t allowed) {
  g.most = std::min(g.most, std::max<std::size_t>(1, allowed));
}

}  // namespace

bool refusedForRoom(int error) { return error == EMFILE || error == ENFILE; }

OpenFilePlace::OpenFilePlace() {
  Gate& g = gate();
  std::unique_lock lock(g.mutex);
  g.changed.wait(lock, [&] { return g.open < g.most; });
  ++g.open;
  held_ = true;
}

bool OpenFilePlace::waitAfterRefusal() {
  if (!held_) return false;
  Gate& g = gate();
  std::unique_lock lock(g.mutex);
  const std::size_t others = g.open - 1;
  if (others == 0 && g.batches == 0) {
    // Alone: the refusal stands, unless a close of the engine's may not have reached the file
    // system yet.
    if (Clock::now() - g.lastClose >= kCloseSettles) return false;
    g.refused = true;
    lock.unlock();
    std::this_thread::sleep_for(
        std::min<Clock::duration>(std::chrono::milliseconds(1 << pauses_), kLongestPause));
    if (pauses_ < 8) ++pauses_;
    return true;
  }
  g.refused = true;
  // The file system took `others` and no more: keep below that, then try again once one of
  // them has closed (or the batches whose opens it also counted have ended).
  if (others > 0) lowerTo(g, others);
  --g.open;
  g.changed.notify_all();
  if (others > 0) {
    g.changed.wait(lock, [&] { return g.open < g.most; });
  } else {
    g.changed.wait(lock, [&] { return g.batches == 0 && g.open < g.most; });
  }
  ++g.open;
  return true;
}

void OpenFilePlace::leave() {
  if (!held_) return;
  held_ = false;
  Gate& g = gate();
  {
    std::lock_guard lock(g.mutex);
    --g.open;
    g.lastClose = Clock::now();
  }
  g.changed.notify_all();
}

BatchOpens::BatchOpens() {
  std::lock_guard lock(gate().mutex);
  ++gate().batches;
}

BatchOpens::~BatchOpens() {
  Gate& g = gate();
  {
    std::lock_guard lock(g.mutex);
    --g.batches;
    g.lastClose = Clock::now();
  }
  g.changed.notify_all();
}

void noteBatchRefusedForRoom(std::size_t opened) {
  std::lock_guard lock(gate().mutex);
  gate().refused = true;
  lowerTo(gate(), opened);
}

bool openRoomLowered() {
  std::lock_guard lock(gate().mutex);
  return gate().refused;
}

void resetOpenRoom() {
  Gate& g = gate();
  {
    std::lock_guard lock(g.mutex);
    g.most = kNoLimit;
    g.refused = false;
    g.lastClose = {};
  }
  g.changed.notify_all();
}

}  // namespace tessvar
