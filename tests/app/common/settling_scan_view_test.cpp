// A batch of a scan's view writes: the queue settles after its last request and before every
// request that waits, and the settling view hands on the last value of each control only.

#include "app/common/settling_scan_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/common/gui_request_queue.h"

namespace tessvar {
namespace {

// Writes down every call as it reaches the windows.
class RecordingView final : public ScanView {
 public:
  void setOverallProgress(std::int32_t p) override {
    calls.push_back("overall " + std::to_string(p));
  }
  void setFileProgress(std::int32_t p) override { calls.push_back("file " + std::to_string(p)); }
  void setProgressLabel(const Text& t) override { calls.push_back("label " + t); }
  void setStatusText(const Text& t) override { calls.push_back("status " + t); }
  void setTextViewText(const Text& t) override { calls.push_back("text " + t); }
  void rebuildTextView() override { calls.push_back("rebuild"); }
  void closeProgressWindow() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

TEST(SettlingScanViewTest, HandsOnTheLastOfEachBeforeTheTextViewAndTheClose) {
  RecordingView windows;
  SettlingScanView view(windows);
  for (int i = 0; i <= 100; i += 25) view.setFileProgress(i);
  view.setProgressLabel("a");
  view.setStatusText("a");
  view.setProgressLabel("b");
  view.setOverallProgress(50);
  EXPECT_TRUE(windows.calls.empty());
  view.rebuildTextView();
  view.setStatusText("done");
  view.closeProgressWindow();
  view.settle();
  EXPECT_EQ(windows.calls,
            (std::vector<std::string>{"overall 50", "file 100", "label b", "status a", "rebuild",
                                      "status done", "close"}));
}

TEST(SettlingScanViewTest, TheQueueSettlesAfterABatchAndBeforeARequestThatWaits) {
  const std::thread::id gui = std::this_thread::get_id();
  GuiRequestQueue queue{{[] { return true; }, [gui] { return std::this_thread::get_id() == gui; }}};
  RecordingView windows;
  SettlingScanView view(windows);
  queue.setSettle([&] { view.settle(); });
  std::vector<std::string> seenByCall;
  // The GUI thread starts only once both writes wait, so that they make one batch however the
  // threads are scheduled.
  std::atomic<bool> bothPosted{false};
  std::thread worker([&] {
    queue.post([&] { view.setStatusText("one"); });
    queue.post([&] { view.setStatusText("two"); });
    bothPosted = true;
    // What a waiting caller reads must already be on the windows.
    queue.call([&] { seenByCall = windows.calls; });
    queue.post([&] { view.setStatusText("three"); });
  });
  while (!bothPosted) std::this_thread::yield();
  while (seenByCall.empty()) {
    queue.runQueued();
    std::this_thread::yield();
  }
  worker.join();
  queue.runQueued();
  EXPECT_EQ(seenByCall, std::vector<std::string>{"status two"});
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"status two", "status three"}));
  queue.setSettle(nullptr);
}

}  // namespace
}  // namespace tessvar
