// The bridge from other threads to the GUI thread: order, waiting, and the bound on what a
// thread may queue.

#include <QThread>
#include <atomic>
#include <thread>

#include "app/qt/gui_bridge.h"
#include "qt_test_support.h"

namespace tessvar::testing {
namespace {

TEST(GuiBridgeTest, CallsAndPostsRunOnTheGuiThreadInTheOrderTheyWereMade) {
  qt::GuiBridge bridge;
  QThread* gui = QThread::currentThread();
  std::vector<int> order;  // touched on the GUI thread only
  bool allOnGui = true;
  std::atomic<bool> finished{false};
  std::thread caller([&] {
    for (int i = 0; i < 100; ++i) {
      const auto step = [&, i] {
        allOnGui = allOnGui && QThread::currentThread() == gui;
        order.push_back(i);
      };
      if (i % 10 == 9) {
        bridge.call(step);
        // A call returns after its request and every one queued before it has run.
        EXPECT_EQ(order.size(), static_cast<std::size_t>(i + 1));
      } else {
        bridge.post(step);
      }
    }
    finished = true;
  });
  ASSERT_TRUE(waitFor([&] { return finished.load(); }));
  caller.join();
  std::vector<int> expected(100);
  for (int i = 0; i < 100; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(allOnGui);
}

TEST(GuiBridgeTest, PostedRequestsRunAtThePollWithoutACallBehindThem) {
  qt::GuiBridge bridge;
  bridge.setPolling(true);
  bool ran = false;
  std::thread([&] { bridge.post([&] { ran = true; }); }).join();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(waitFor([&] { return ran; }, 5000));
}

TEST(GuiBridgeTest, APosterThatGetsTooFarAheadWaitsForTheGuiThread) {
  qt::GuiBridge bridge;
  constexpr int kBound = static_cast<int>(qt::GuiBridge::kMaxQueued);
  int ran = 0;  // GUI thread
  int ranWhenTheBoundedPostReturned = -1;
  std::atomic<bool> finished{false};
  std::thread poster([&] {
    for (int i = 0; i < kBound + 10; ++i) {
      bridge.post([&] { ++ran; });
      // The post that fills the queue returns only after the GUI thread has run it all.
      if (i == kBound - 1) ranWhenTheBoundedPostReturned = ran;
    }
    finished = true;
  });
  // Nothing polls: only the poster's own wait gets the queue run.
  ASSERT_TRUE(waitFor([&] { return finished.load(); }));
  poster.join();
  EXPECT_EQ(ranWhenTheBoundedPostReturned, kBound);
  bridge.runQueued();
  EXPECT_EQ(ran, kBound + 10);
}

TEST(GuiBridgeTest, ACallOnTheGuiThreadRunsAtOnceAfterWhatIsQueued) {
  qt::GuiBridge bridge;
  std::vector<int> order;
  std::thread([&] { bridge.post([&] { order.push_back(1); }); }).join();
  bridge.call([&] { order.push_back(2); });
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace tessvar::testing
