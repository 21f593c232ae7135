#pragma once
// A scan thread's writes to the window, held on that thread and handed to the GUI thread many at
// once: one request carries the rows, cells, bar steps and texts made since the last hand-on,
// where one request per cell cost an allocation and a queue entry each.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/common/gui_request_queue.h"
#include "app/common/row_reservations.h"
#include "scan/scan_ports.h"

namespace tessvar {

// The writes run on the GUI thread in the order they were made, behind every request queued
// before them; of the bar steps and texts only the last of each is carried, as the windows show
// no more of them per batch. What is held goes on when a request of another kind is made, when
// many writes or a few milliseconds have gathered, at handOn() and at destruction. One thread
// (the scan's) uses it; the table and view are the GUI thread's.
class HeldScanWrites {
 public:
  // Writes to `table` and `view`, which outlive this. The using thread.
  HeldScanWrites(GuiRequestQueue& queue, ReservingResultTable& table, ScanView& view)
      : queue_(queue), table_(table), view_(view) {}
  // Hands on what is still held. The using thread.
  ~HeldScanWrites();
  HeldScanWrites(const HeldScanWrites&) = delete;
  HeldScanWrites& operator=(const HeldScanWrites&) = delete;

  // Reserves a row, whose index and key hold from now on, and holds its append. The using
  // thread.
  AppendedRow appendRow();
  // Holds a write of a cell of the row named by `key`. The using thread.
  void setCell(RowKey key, std::int32_t column, const Text& text);
  // Hold the last value of each bar and text. The using thread.
  void setOverallProgress(std::int32_t percent);
  void setFileProgress(std::int32_t percent);
  void setProgressLabel(const Text& text);
  void setStatusText(const Text& text);

  // Hands on what is held, then queues `request` behind it. The using thread.
  void post(std::function<void()> request);
  // As post, and wakes the GUI thread. The using thread.
  void postAndWake(std::function<void()> request);
  // Hands on what is held, then runs `request` on the GUI thread and waits for it. The using
  // thread.
  void call(const std::function<void()>& request);
  // Queues what is held as one request; nothing when nothing is held. The using thread.
  void handOn();

  // Held writes that make a request of their own at once.
  static constexpr std::size_t kMaxHeldWrites = 1024;
  // The longest a write is held while more come: well under a frame.
  static constexpr std::chrono::milliseconds kMaxHoldTime{8};

 private:
  // A row's append (column kAppend) or a cell's text.
  struct TableWrite {
    RowKey key = kNoRowKey;
    std::int32_t column = 0;
    Text text;
  };
  static constexpr std::int32_t kAppend = -1;

  struct Held {
    std::vector<TableWrite> table;
    std::optional<std::int32_t> overall;
    std::optional<std::int32_t> file;
    std::optional<Text> label;
    std::optional<Text> status;
    bool empty() const { return table.empty() && !overall && !file && !label && !status; }
  };

  // A write was just held: starts the hold time, or hands on when it is full or old.
  void held();

  GuiRequestQueue& queue_;
  ReservingResultTable& table_;
  ScanView& view_;
  Held held_;
  std::chrono::steady_clock::time_point firstHeld_;
  unsigned sinceClockLook_ = 0;
};

}  // namespace tessvar
