// The request queue between worker threads and the GUI thread, driven by a GUI thread of its
// own whose only event is the queue's wake-up.

#include "app/common/gui_request_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/common/bridged_ports.h"
#include "app/common/reserving_memory_table.h"
#include "results/memory_result_table.h"
#include "support/recording_host.h"

namespace tessvar {
namespace {

// A GUI thread that sleeps until woken, then runs the queue. Wake-ups can be refused, as when
// the platform's window is gone.
class FakeGuiThread {
 public:
  FakeGuiThread() {
    thread_ = std::thread([this] { loop(); });
    while (guiId_.load() == std::thread::id()) std::this_thread::yield();
  }
  ~FakeGuiThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    woken_.notify_one();
    thread_.join();
  }

  GuiRequestQueue& queue() { return queue_; }
  bool onGuiThread() const { return std::this_thread::get_id() == guiId_.load(); }
  int wakesSent() const { return wakesSent_.load(); }
  void refuseWakes() { refuse_ = true; }
  // Runs `work` on the GUI thread between two batches, as a platform event would.
  void runBetweenBatches(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      between_ = std::move(work);
    }
    woken_.notify_one();
  }

 private:
  bool wake() {
    if (refuse_) return false;
    ++wakesSent_;
    {
      std::lock_guard lock(mutex_);
      wakePending_ = true;
    }
    woken_.notify_one();
    return true;
  }

  void loop() {
    guiId_ = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    for (;;) {
      woken_.wait(lock, [this] { return stop_ || wakePending_ || between_; });
      if (stop_) return;
      std::function<void()> between = std::move(between_);
      between_ = nullptr;
      const bool wake = std::exchange(wakePending_, false);
      lock.unlock();
      if (between) between();
      if (wake) {
        queue_.wakeArrived();
        queue_.runQueued();
      }
      lock.lock();
    }
  }

  std::atomic<std::thread::id> guiId_{};
  std::atomic<int> wakesSent_{0};
  std::atomic<bool> refuse_{false};
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wakePending_ = false;
  bool stop_ = false;
  std::function<void()> between_;
  GuiRequestQueue queue_{{[this] { return wake(); }, [this] { return onGuiThread(); }}};
  std::thread thread_;
};

TEST(GuiRequestQueueTest, CallsAndPostsRunOnTheGuiThreadInTheOrderTheyWereMade) {
  FakeGuiThread gui;
  std::vector<int> order;  // GUI thread only, until the worker's last call has returned
  bool allOnGui = true;
  for (int i = 0; i < 300; ++i) {
    const auto step = [&, i] {
      allOnGui = allOnGui && gui.onGuiThread();
      order.push_back(i);
    };
    switch (i % 3) {
      case 0:
        gui.queue().post(step);
        break;
      case 1:
        gui.queue().postAndWake(step);
        break;
      default:
        if (i % 30 == 29) {
          gui.queue().call(step);
          // A call returns after its request and every one queued before it has run.
          ASSERT_EQ(order.size(), static_cast<std::size_t>(i + 1));
        } else {
          gui.queue().post(step);
        }
    }
  }
  gui.queue().call([] {});
  std::vector<int> expected(300);
  for (int i = 0; i < 300; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(allOnGui);
}

TEST(GuiRequestQueueTest, PostsWaitForTheNextWakeAndWakeUpsAreNotRepeatedWhileOneIsOnItsWay) {
  FakeGuiThread gui;
  std::atomic<int> ran{0};
  for (int i = 0; i < 5; ++i) gui.queue().post([&] { ++ran; });
  EXPECT_EQ(gui.wakesSent(), 0) << "a plain post sends no wake-up";
  gui.queue().call([] {});
  EXPECT_EQ(ran.load(), 5);
  EXPECT_EQ(gui.wakesSent(), 1);

  // Many wake-ups asked for while the GUI thread is busy end in few messages: one is sent,
  // the others ride on it.
  std::atomic<bool> release{false};
  gui.queue().postAndWake([&] {
    while (!release) std::this_thread::yield();
  });
  for (int i = 0; i < 100; ++i) gui.queue().postAndWake([&] { ++ran; });
  release = true;
  gui.queue().call([] {});
  EXPECT_EQ(ran.load(), 105);
  EXPECT_LE(gui.wakesSent(), 4);
}

TEST(GuiRequestQueueTest, APosterThatGetsTooFarAheadWaitsForTheGuiThread) {
  FakeGuiThread gui;
  constexpr int kBound = static_cast<int>(GuiRequestQueue::kMaxQueued);
  std::atomic<int> ran{0};
  int ranWhenTheBoundedPostReturned = -1;
  for (int i = 0; i < kBound + 10; ++i) {
    gui.queue().post([&] { ++ran; });
    // Nothing else wakes the GUI thread: the post that fills the queue returns only after
    // the GUI thread has run it all.
    if (i == kBound - 1) ranWhenTheBoundedPostReturned = ran;
  }
  EXPECT_EQ(ranWhenTheBoundedPostReturned, kBound);
  gui.queue().call([] {});
  EXPECT_EQ(ran.load(), kBound + 10);
}

TEST(GuiRequestQueueTest, ACallThatCannotWakeTheGuiThreadReturnsWithoutRunningOrHanging) {
  FakeGuiThread gui;
  gui.refuseWakes();
  bool ran = false;
  gui.queue().call([&] { ran = true; });
  EXPECT_FALSE(ran);
  // The withdrawn request is gone for good: a later flush does not run it.
  std::atomic<bool> flushed{false};
  gui.runBetweenBatches([&] {
    gui.queue().runQueued();
    flushed = true;
  });
  while (!flushed) std::this_thread::yield();
  EXPECT_FALSE(ran);
}

TEST(GuiRequestQueueTest, ACallOnTheGuiThreadRunsAtOnceAfterWhatIsQueued) {
  FakeGuiThread gui;
  std::vector<int> order;
  gui.queue().post([&] { order.push_back(1); });
  std::atomic<bool> done{false};
  gui.runBetweenBatches([&] {
    gui.queue().call([&] { order.push_back(2); });
    done = true;
  });
  while (!done) std::this_thread::yield();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(GuiRequestQueueTest, ARunWithABudgetGivesTheThreadBackAndLeavesTheRestBehindAWakeUp) {
  int wakes = 0;
  bool refuse = false;
  GuiRequestQueue queue({[&] {
                           if (refuse) return false;
                           ++wakes;
                           return true;
                         },
                         [] { return true; }});
  std::vector<int> order;
  int settles = 0;
  queue.setSettle([&] { ++settles; });
  for (int i = 0; i < 100; ++i) queue.post([&order, i] { order.push_back(i); });

  // A spent budget: a few requests run, the view is settled, and a wake-up stands for the
  // rest.
  queue.runQueuedFor(std::chrono::milliseconds(0));
  const std::size_t firstRun = order.size();
  EXPECT_GT(firstRun, 0u);
  EXPECT_LT(firstRun, 100u);
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(settles, 1);
  // While that wake-up is on its way, a further short run sends no other.
  queue.runQueuedFor(std::chrono::milliseconds(0));
  EXPECT_GT(order.size(), firstRun);
  EXPECT_EQ(wakes, 1);

  // The wake-up arrives, but no further one can go out: the rest runs at once.
  queue.wakeArrived();
  refuse = true;
  queue.runQueuedFor(std::chrono::milliseconds(0));
  std::vector<int> expected(100);
  for (int i = 0; i < 100; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(order, expected);

  // A budget that is not spent runs everything and asks for nothing.
  refuse = false;
  for (int i = 0; i < 5; ++i) queue.post([&order, i] { order.push_back(100 + i); });
  queue.runQueuedFor(std::chrono::hours(1));
  EXPECT_EQ(order.size(), 105u);
  EXPECT_EQ(wakes, 1);
}

TEST(BridgedRowWriterTest, RowsAddedWithoutWaitingGetTheIndicesTheyLandAtEvenAcrossAClear) {
  // The table outlives the GUI thread, which may still flush a request queued last.
  testing::ReservingMemoryTable guiTable;
  testing::RecordingHost view;  // rows only: its view is never told anything
  FakeGuiThread gui;
  HeldScanWrites writes(gui.queue(), guiTable, view);
  BridgedRowWriter table(writes);
  std::vector<AppendedRow> added;
  for (int i = 0; i < 3; ++i) {
    added.push_back(table.appendKeyedRow());
    table.setKeyedCellText(added.back().key, 0, "before" + std::to_string(i));
  }
  // The user clears the list while those rows are still on their way: they land after it.
  gui.runBetweenBatches([&] { guiTable.clearRows(); });
  for (int i = 0; i < 2; ++i) {
    added.push_back(table.appendKeyedRow());
    table.setKeyedCellText(added.back().key, 0, "after" + std::to_string(i));
  }
  std::int32_t rowCount = 0;
  writes.call([&] { rowCount = guiTable.rowCount(); });
  EXPECT_EQ(rowCount, 5);
  for (std::size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(added[i].index, static_cast<std::int32_t>(i));
    Text cell;
    writes.call([&] { cell = guiTable.cellText(added[i].index, 0); });
    EXPECT_EQ(cell, i < 3 ? "before" + std::to_string(i) : "after" + std::to_string(i - 3));
  }
  // A clear that comes after rows have landed ends their indices: the next row starts at 0.
  gui.queue().call([&] { guiTable.clearRows(); });
  EXPECT_EQ(table.appendKeyedRow().index, 0);
}

}  // namespace
}  // namespace tessvar
