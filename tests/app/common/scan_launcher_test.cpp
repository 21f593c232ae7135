// The scan launcher both desktop programs share, over a fake platform part: the test's own
// thread is the GUI thread and runs the queue whenever it waits.

#include "app/common/scan_launcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/reserving_memory_table.h"
#include "base/new_file.h"
#include "scan/file_facts.h"
#include "support/gbk.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using Events = std::vector<std::string>;

// The platform steps, written down in the order the launcher takes them.
class FakeShellLauncher final : public ScanLauncher {
 public:
  FakeShellLauncher(GuiRequestQueue& queue, ScanPorts ports, Events& events)
      : ScanLauncher(queue, ports, ScanBoxRoad::ThroughGuiThread), events_(events) {}

 private:
  void openProgress() override { events_.push_back("open progress"); }
  void closeProgress() override { events_.push_back("close progress"); }
  void setPolling(bool on) override { events_.push_back(on ? "polling on" : "polling off"); }
  void onScanStarted() override { events_.push_back("started"); }
  void onScanFinished() override { events_.push_back("finished"); }
  void onAllScansFinished() override { events_.push_back("all finished"); }

  Events& events_;
};

// The windows a scan reaches: its request to close the progress window goes to the launcher,
// as the shells' views pass it on; the scan's last wait for the GUI thread can run a step of the
// test.
class FakeWindows final : public ScanView, public ScanOptions, public MessageBoxes {
 public:
  explicit FakeWindows(Events& events) : events_(events) {}

  void setOverallProgress(std::int32_t) override {}
  void setFileProgress(std::int32_t) override {}
  void setProgressLabel(const Text&) override {}
  void setStatusText(const Text&) override {}
  void setTextViewText(const Text&) override {}
  void rebuildTextView() override {
    if (atRebuild) atRebuild();
  }
  void closeProgressWindow() override {
    events_.push_back("progress close asked");
    if (launcher != nullptr) launcher->closeProgressRequested();
  }

  bool md5Wanted() const override { return true; }
  bool sha1Wanted() const override { return false; }
  bool lowercaseWanted() const override { return false; }

  void showBox(const Text& text, BoxStyle, const Text&, BoxOwner) override {
    events_.push_back("box " + text);
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle, const Text&, BoxOwner,
                            std::int32_t) override {
    events_.push_back("timed box " + text);
    return 0;
  }

  ScanLauncher* launcher = nullptr;
  std::function<void()> atRebuild;

 private:
  Events& events_;
};

class ScanLauncherTest : public ::testing::Test {
 protected:
  // Runs the queue as the GUI thread's wake-ups and timer would, until `done` holds.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      queue.wakeArrived();
      queue.runQueued();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<Text> rowNames() const {
    std::vector<Text> names;
    for (std::int32_t row = 0; row < table.rowCount(); ++row) {
      names.push_back(table.cellText(row, columnIndex(ResultColumn::Name)));
    }
    return names;
  }

  const std::thread::id guiThread = std::this_thread::get_id();
  std::atomic<int> wakes{0};
  // Made before the launchers and gone after them: a scan thread's last request may still be
  // queued when a test ends.
  GuiRequestQueue queue{{[this] { return ++wakes, true; },
                         [this] { return std::this_thread::get_id() == guiThread; }}};
  Events events;
  testing::ReservingMemoryTable table;
  FakeWindows windows{events};
  ScanPorts ports{table, windows, windows, windows};
  testing::TempDir dir;
};

TEST_F(ScanLauncherTest, ScansAskedForMeanwhileRunInTurnAndTheProgressWindowClosesAfterTheLast) {
  FakeShellLauncher launcher(queue, ports, events);
  windows.launcher = &launcher;
  EXPECT_TRUE(launcher.idle());

  launcher.startScanJob(TextList({Text(dir.writeFile("a.txt", "a"))}));
  // The first scan cannot end before the GUI thread runs the queue: these two wait.
  launcher.startScanJob(TextList({Text(dir.writeFile("b.txt", "b"))}));
  launcher.startScanJob(TextList({Text(dir.writeFile("c.txt", "c"))}));
  EXPECT_FALSE(launcher.idle());
  EXPECT_EQ(launcher.waitingCount(), 2u);

  ASSERT_TRUE(pumpUntil([&] { return launcher.idle(); }));
  const Events oneTurn = {"open progress", "polling on", "started", "progress close asked"};
  Events expected;
  for (int turn = 0; turn < 3; ++turn) {
    expected.insert(expected.end(), oneTurn.begin(), oneTurn.end());
    if (turn == 2) expected.push_back("close progress");  // nothing waits behind the last
    expected.push_back("finished");
  }
  expected.insert(expected.end(), {"polling off", "all finished"});
  EXPECT_EQ(events, expected);
  EXPECT_EQ(rowNames(), (std::vector<Text>{"a.txt", "b.txt", "c.txt"}));

  // A later scan is a new round: it opens the progress window again and ends with its own
  // all-finished.
  events.clear();
  launcher.startScanJob(TextList({Text(dir.writeFile("d.txt", "d"))}));
  ASSERT_TRUE(pumpUntil([&] { return launcher.idle(); }));
  EXPECT_EQ(events, (Events{"open progress", "polling on", "started", "progress close asked",
                            "close progress", "finished", "polling off", "all finished"}));
  EXPECT_EQ(rowNames().back(), "d.txt");
}

// Each scan's hooks run around that scan, a waiting one's after the scan before it has ended;
// the finished hook comes after the queue has settled what the scan wrote, so a status text the
// hook sets is not overwritten by the scan's held last one.
TEST_F(ScanLauncherTest, HooksRunAroundTheirOwnScanAndFinishAfterItsWritesSettled) {
  FakeShellLauncher launcher(queue, ports, events);
  windows.launcher = &launcher;
  queue.setSettle([this] { events.push_back("settle"); });
  const auto hooks = [this](const std::string& name) {
    return ScanHooks{[this, name] { events.push_back("hook started " + name); },
                     [this, name] {
                       events.push_back("hook finished " + name + " with " +
                                        std::to_string(table.rowCount()) + " rows");
                     }};
  };
  launcher.startScanJob(TextList({Text(dir.writeFile("a.txt", "a"))}), hooks("a"));
  launcher.startScanJob(TextList({Text(dir.writeFile("b.txt", "b"))}), hooks("b"));
  ASSERT_TRUE(pumpUntil([&] { return launcher.idle(); }));
  queue.setSettle(nullptr);

  Events hookEvents;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!events[i].starts_with("hook ")) continue;
    hookEvents.push_back(events[i]);
    if (events[i].starts_with("hook finished")) {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(events[i - 1], "settle") << events[i];
    }
  }
  EXPECT_EQ(hookEvents, (Events{"hook started a", "hook finished a with 1 rows", "hook started b",
                                "hook finished b with 2 rows"}));
}

// A drop's paths reach the scan as they came, one by one: every name keeps its bytes, whatever
// its code page, and a name holding CR LF stays one name.
TEST_F(ScanLauncherTest, EveryDroppedNameReachesItsRowByteForByte) {
  FakeShellLauncher launcher(queue, ports, events);
  windows.launcher = &launcher;
  std::vector<Text> names = {testing::toGbk("国标码 名字.txt"), "100% #1.txt"};
#ifndef _WIN32
  names.push_back("文件 名字.txt");  // UTF-8, the system's own here
  names.push_back("two\r\nlines.txt");
#endif
  // Made through the program's own file writer, so the name's bytes reach the system as they
  // are (the ANSI functions on Windows).
  std::vector<Text> paths;
  for (const Text& name : names) {
    paths.push_back(dir.path().string() + Text(pathSeparator()) + name);
    ASSERT_TRUE(writeNewFile(paths.back(), "x")) << name;
  }
  launcher.startScanJob(TextList(paths));
  ASSERT_TRUE(pumpUntil([&] { return launcher.idle(); }));
  EXPECT_EQ(rowNames(), names);
  ASSERT_EQ(table.rowCount(), static_cast<std::int32_t>(paths.size()));
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    EXPECT_EQ(table.cellText(row, columnIndex(ResultColumn::Path)),
              paths[static_cast<std::size_t>(row)]);
  }
}

TEST_F(ScanLauncherTest, AScanThatEndsAfterItsLauncherIsGoneIsDroppedSafely) {
  auto launcher = std::make_unique<FakeShellLauncher>(queue, ports, events);
  windows.launcher = launcher.get();
  int wakesAtDrop = -1;
  // The scan thread waits for this at its end and only then sends its end note: the launcher is
  // gone before the note is on its way.
  windows.atRebuild = [&] {
    windows.launcher = nullptr;
    launcher.reset();
    queue.wakeArrived();  // nothing but the note wakes the GUI thread after this
    wakesAtDrop = wakes.load();
    events.clear();
  };
  launcher->startScanJob(TextList({Text(dir.writeFile("a.txt", "a"))}));
  ASSERT_TRUE(pumpUntil([&] { return wakesAtDrop >= 0 && wakes.load() > wakesAtDrop; }));
  queue.runQueued();  // the end note runs, if it has not yet, and finds no launcher
  // The scan ran to its end; no step of the launcher followed.
  EXPECT_EQ(events, Events{"progress close asked"});
  EXPECT_EQ(rowNames(), (std::vector<Text>{"a.txt"}));
}

}  // namespace
}  // namespace tessvar
