// A scan's held writes reach the GUI thread in the order they were made, behind the requests
// made before them and ahead of those made after, with the last bar step and text of each kind;
// a long stream of writes goes on by itself.

#include "app/common/held_scan_writes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/common/reserving_memory_table.h"
#include "support/recording_host.h"

namespace tessvar {
namespace {

using Events = std::vector<std::string>;

class RecordingTable final : public ReservingResultTable {
 public:
  explicit RecordingTable(Events& events) : events_(events) {}
  AppendedRow appendKeyedRow() override { return rows_.appendKeyedRow(); }
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override {
    rows_.setCellText(row, column, text);
  }
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override {
    events_.push_back("cell " + std::to_string(column) + " " + text);
    rows_.setKeyedCellText(key, column, text);
  }
  Text cellText(std::int32_t row, std::int32_t column) const override {
    return rows_.cellText(row, column);
  }
  std::int32_t rowCount() const override { return rows_.rowCount(); }
  std::vector<std::int32_t> selectedRows() const override { return {}; }
  std::int32_t currentRow() const override { return -1; }
  void clearRows() override { rows_.clearRows(); }
  void reorderRows(std::span<const std::int32_t>) override {}
  AppendedRow reserveRow() override { return rows_.reserveRow(); }
  void appendReservedRow(RowKey key) override {
    events_.push_back("append");
    rows_.appendReservedRow(key);
  }
  RowKey rowKey(std::int32_t row) const override { return rows_.rowKey(row); }
  RowKey nextRowKey() override { return rows_.nextRowKey(); }

 private:
  Events& events_;
  testing::ReservingMemoryTable rows_;
};

class HeldScanWritesTest : public ::testing::Test {
 protected:
  // The test's own thread makes the writes and then, as the GUI thread, runs what was queued:
  // posts need no second thread.
  GuiRequestQueue queue{{[] { return true; }, [] { return false; }}};
  // The GUI thread's view writes what it is told into the same list as the table.
  testing::RecordingHost view;
  Events& events = view.events;
  RecordingTable table{events};
};

TEST_F(HeldScanWritesTest, WritesKeepTheirPlaceAmongRequestsAndOnlyTheLastBarAndTextsGoOn) {
  {
    HeldScanWrites writes(queue, table, view);
    queue.post([this] { events.push_back("posted before"); });
    const AppendedRow row = writes.appendRow();
    EXPECT_EQ(row.index, 0);
    writes.setCell(row.key, 0, "名字 a%#.bin");
    writes.setFileProgress(10);
    writes.setProgressLabel("label 1");
    writes.setStatusText("status 1");
    writes.setFileProgress(20);
    writes.setProgressLabel("label 2");
    // Nothing has reached the queue yet.
    queue.runQueued();
    EXPECT_EQ(events, Events{"posted before"});
    writes.post([this] { events.push_back("posted after"); });
    writes.setCell(row.key, 1, "ABC");
    writes.setOverallProgress(50);
  }
  // What was still held went on when the writer ended.
  queue.runQueued();
  const Events expected{"posted before", "append",        "cell 0 名字 a%#.bin",
                        "file 20",       "label label 2", "status status 1",
                        "posted after",  "cell 1 ABC",    "overall 50"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(table.cellText(0, 0), "名字 a%#.bin");
  EXPECT_EQ(table.cellText(0, 1), "ABC");
}

TEST_F(HeldScanWritesTest, AStreamOfWritesGoesOnWithoutBeingAsked) {
  HeldScanWrites writes(queue, table, view);
  // Many writes in a row: most of them reach the queue before the stream ends.
  const auto count = static_cast<std::int32_t>(HeldScanWrites::kMaxHeldWrites) * 3;
  for (std::int32_t i = 0; i < count; ++i) writes.appendRow();
  queue.runQueued();
  EXPECT_GE(table.rowCount(), count - static_cast<std::int32_t>(HeldScanWrites::kMaxHeldWrites));
  writes.handOn();
  queue.runQueued();
  EXPECT_EQ(table.rowCount(), count);

  // A few writes spread over more than the hold time: the first goes on with a later one.
  writes.setStatusText("first");
  std::this_thread::sleep_for(HeldScanWrites::kMaxHoldTime * 2);
  for (int i = 0; i < 64; ++i) writes.setFileProgress(i);
  events.clear();
  queue.runQueued();
  EXPECT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "status first");
}

}  // namespace
}  // namespace tessvar
