// The turns of the reading threads on each device: a device's limit holds, the lowest first
// path goes first, and other devices are not held up.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "scan/reading_policy.h"

namespace tessvar {
namespace {

using Device = ReadingPolicy::Device;
using Turn = ReadingPolicy::Turn;

// Waits until `count` threads wait for the device `key`: they are parked, in no given order.
void untilWaiting(ReadingPolicy& policy, std::uint64_t key, std::int32_t count) {
  while (policy.waiting(key) != count) std::this_thread::yield();
}

TEST(ReadingTurnsTest, OneReaderDiskServesTheLowestFirstPathNext) {
  ReadingPolicy policy(IoChoice::SeekPenalty);
  const Device disk{7, ReadingPlan{1, 64, true}};
  Turn first = policy.waitForTurn(disk, 1);
  std::mutex mutex;
  std::vector<std::int32_t> order;
  const auto reader = [&](std::int32_t path) {
    Turn turn = policy.waitForTurn(disk, path);
    EXPECT_EQ(policy.holders(7), 1);
    std::lock_guard lock(mutex);
    order.push_back(path);
  };
  std::thread late(reader, 9);
  untilWaiting(policy, 7, 1);
  std::thread early(reader, 4);
  untilWaiting(policy, 7, 2);
  // Another disk, and a device without a limit, are not held up meanwhile.
  Turn other = policy.waitForTurn(Device{8, ReadingPlan{1, 64, true}}, 20);
  EXPECT_TRUE(other.holds());
  EXPECT_FALSE(policy.waitForTurn(Device{7, ReadingPlan{0, 64}}, 30).holds());
  EXPECT_EQ(policy.holders(7), 1);
  first.release();
  late.join();
  early.join();
  EXPECT_EQ(order, (std::vector<std::int32_t>{4, 9}));
  EXPECT_EQ(policy.holders(7), 0);
}

TEST(ReadingTurnsTest, ShareLetsItsReadersInTogetherAndNoMore) {
  ReadingPolicy policy(IoChoice::Shared);
  const Device share{3, ReadingPlan{2, 8}};
  Turn a = policy.waitForTurn(share, 1);
  Turn b = policy.waitForTurn(share, 2);
  EXPECT_EQ(policy.holders(3), 2);
  std::thread third([&] {
    Turn c = policy.waitForTurn(share, 3);
    EXPECT_LE(policy.holders(3), 2);
  });
  untilWaiting(policy, 3, 1);
  Turn moved = std::move(b);  // a moved turn is given back once
  moved.release();
  third.join();
  a.release();
  EXPECT_EQ(policy.holders(3), 0);
}

}  // namespace
}  // namespace tessvar
