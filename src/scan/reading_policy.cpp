/*
 * Chooses how many threads read a device at once and makes reading threads take turns accordingly.
 * A path is announced with expect, then either settled or taken into waitForTurn, which settles it
 * itself before blocking. The resulting Turn holds one place in its device's queue and gives it
 * back when released or destroyed. One mutex and one condition variable serve all devices, because
 * a path still expected on one can hold back a list-order reader on another.
 */
#include "scan/reading_policy.h"

#include <atomic>
#include <utility>

namespace tessvar {
namespace {

std::atomic<IoChoice>& chosen() {
  static std::atomic<IoChoice> choice{IoChoice::Auto};
  return choice;
}

}  // namespace

ReadingPlan readingPlanFor(DeviceKind kind) {
  constexpr std::size_t kBatch = 64;  // HashAhead's run of small files
  switch (kind) {
    case DeviceKind::SolidState:
      return ReadingPlan{0, kBatch, false};
    case DeviceKind::SeekPenalty:
      // One reader in list order; its batch of small files lets the disk sort its seeks.
      return ReadingPlan{1, kBatch, true};
    case DeviceKind::Shared:
      return ReadingPlan{kSharedReaders, kSharedRunFiles, false};
    case DeviceKind::Unknown:
      break;
  }
  // Not told: spare a rotating disk its seeks and a share its handles.
  return ReadingPlan{1, kUnknownRunFiles, true};
}

void setIoChoice(IoChoice choice) { chosen().store(choice); }

IoChoice ioChoice() { return chosen().load(); }

ReadingPolicy::Turn::Turn(Turn&& other) noexcept
    : policy_(std::exchange(other.policy_, nullptr)), key_(other.key_) {}

ReadingPolicy::Turn& ReadingPolicy::Turn::operator=(Turn&& other) noexcept {
  if (this != &other) {
    // The place already held goes back first; overwriting it would leave its device's reading
    // count too high for good.
    release();
    policy_ = std::exchange(other.policy_, nullptr);
    key_ = other.key_;
  }
  return *this;
}

void ReadingPolicy::Turn::release() {
  // policy_ is cleared before the call, so a second release, or the destructor after one, gives
  // nothing back.
  if (policy_ != nullptr) std::exchange(policy_, nullptr)->giveBack(key_);
}

ReadingPolicy::ReadingPolicy(IoChoice choice, std::shared_ptr<DeviceView> view)
    : choice_(choice), kinds_(choice == IoChoice::Auto ? std::move(view) : nullptr) {}

ReadingPolicy::Device ReadingPolicy::deviceOf(const Text& path, const FileState& state) {
  const std::uint64_t key = storageKeyOf(path, state);
  switch (choice_) {
    case IoChoice::SolidState:
      return Device{key, readingPlanFor(DeviceKind::SolidState)};
    case IoChoice::SeekPenalty:
      return Device{key, readingPlanFor(DeviceKind::SeekPenalty)};
    case IoChoice::Shared:
      return Device{key, readingPlanFor(DeviceKind::Shared)};
    case IoChoice::Auto:
      break;
  }
  return Device{key, readingPlanFor(kinds_.kindOf(key, path, state))};
}

void ReadingPolicy::expect(std::int32_t path) {
  std::lock_guard lock(mutex_);
  if (settledFrom_.empty()) lowestExpected_ = path;
  // Numbers must come in rising order, since a lower one would shrink the deque. With 5 lowest,
  // expecting 7 makes three entries, and a skipped 6 counts as expected too.
  settledFrom_.resize(static_cast<std::size_t>(path - lowestExpected_) + 1, false);
}

// With 5, 6 and 7 expected, settling 6 only sets its flag and returns false; settling 5 then pops
// both, leaves 7 lowest and returns true.
bool ReadingPolicy::settled(std::int32_t path) {
  const std::int32_t at = path - lowestExpected_;
  if (at < 0 || static_cast<std::size_t>(at) >= settledFrom_.size()) return false;
  settledFrom_[static_cast<std::size_t>(at)] = true;
  if (at != 0) return false;
  while (!settledFrom_.empty() && settledFrom_.front()) {
    settledFrom_.pop_front();
    ++lowestExpected_;
  }
  return true;
}

void ReadingPolicy::settle(std::int32_t path) { settle(std::span(&path, 1)); }

void ReadingPolicy::settle(std::span<const std::int32_t> paths) {
  {
    std::lock_guard lock(mutex_);
    bool lowest = false;
    // settled() stands left of the || so that every path is marked even after one has returned
    // true.
    for (const std::int32_t path : paths) lowest = settled(path) || lowest;
    if (!lowest || waiters_ == 0) return;
  }
  turnFreed_.notify_all();
}

ReadingPolicy::Turn ReadingPolicy::waitForTurn(const Device& device, std::int32_t first) {
  if (device.plan.readers <= 0) {
    settle(first);
    return Turn();
  }
  std::unique_lock lock(mutex_);
  // Settled before the wait, or this path would hold back higher paths on other devices while it
  // waits here.
  const bool lowest = settled(first);
  // The reference outlasts the unlocking inside wait: map nodes stay put and no queue is erased.
  Queue& queue = queues_[device.key];
  queue.waiting.insert(first);
  ++waiters_;
  if (lowest) turnFreed_.notify_all();
  turnFreed_.wait(lock, [&] {
    return queue.reading < device.plan.readers && *queue.waiting.begin() == first &&
           (!device.plan.inListOrder || !lowerExpected(first));
  });
  --waiters_;
  queue.waiting.erase(first);
  ++queue.reading;
  // The next in line may fit too, when the plan allows more than one reader.
  if (!queue.waiting.empty() && queue.reading < device.plan.readers) turnFreed_.notify_all();
  return Turn(this, device.key);
}

void ReadingPolicy::giveBack(std::uint64_t key) {
  {
    std::lock_guard lock(mutex_);
    Queue& queue = queues_[key];
    --queue.reading;
    if (queue.waiting.empty()) return;
  }
  // Waiters of all devices share the condition variable, so waking just one could pick a thread
  // that still cannot go.
  turnFreed_.notify_all();
}

std::int32_t ReadingPolicy::holders(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  const auto found = queues_.find(key);
  return found == queues_.end() ? 0 : found->second.reading;
}

std::int32_t ReadingPolicy::waiting(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  const auto found = queues_.find(key);
  return found == queues_.end() ? 0 : static_cast<std::int32_t>(found->second.waiting.size());
}

}  // namespace tessvar
