/*
 * Gathers a scan thread's table writes in order, and the latest of each bar step and text, into
 * one request that replays them on the GUI thread. Each setter stores its value and calls held(),
 * which decides whether handOn() is due. The forwarding methods hand on first, so their request
 * runs behind the writes made before it.
 */
#include "app/common/held_scan_writes.h"

#include <utility>

namespace tessvar {

HeldScanWrites::~HeldScanWrites() { handOn(); }

AppendedRow HeldScanWrites::appendRow() {
  const AppendedRow reserved = table_.reserveRow();
  held_.table.push_back({reserved.key, kAppend, Text()});
  held();
  return reserved;
}

void HeldScanWrites::setCell(RowKey key, std::int32_t column, const Text& text) {
  held_.table.push_back({key, column, text});
  held();
}

void HeldScanWrites::setOverallProgress(std::int32_t percent) {
  held_.overall = percent;
  held();
}

void HeldScanWrites::setFileProgress(std::int32_t percent) {
  held_.file = percent;
  held();
}

void HeldScanWrites::setProgressLabel(const Text& text) {
  held_.label = text;
  held();
}

void HeldScanWrites::setStatusText(const Text& text) {
  held_.status = text;
  held();
}

void HeldScanWrites::post(std::function<void()> request) {
  handOn();
  queue_.post(std::move(request));
}

void HeldScanWrites::postAndWake(std::function<void()> request) {
  handOn();
  queue_.postAndWake(std::move(request));
}

void HeldScanWrites::call(const std::function<void()>& request) {
  handOn();
  queue_.call(request);
}

void HeldScanWrites::held() {
  // The clock is read once per few writes: most come microseconds apart.
  constexpr unsigned kWritesPerClockLook = 16;
  if (held_.table.size() >= kMaxHeldWrites) {
    handOn();
    return;
  }
  // After a hand-on the clock is read at writes 1, 17, 33 and so on; the first starts the hold
  // time, and age is noticed only when a later write comes.
  if (sinceClockLook_ == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (firstHeld_ == std::chrono::steady_clock::time_point{}) {
      firstHeld_ = now;
    } else if (now - firstHeld_ >= kMaxHoldTime) {
      handOn();
      return;
    }
  }
  sinceClockLook_ = (sinceClockLook_ + 1) % kWritesPerClockLook;
}

void HeldScanWrites::handOn() {
  firstHeld_ = {};
  sinceClockLook_ = 0;
  if (held_.empty()) return;
  // Captures the table and view, not this object, so the request may run after its destruction.
  queue_.post([&table = table_, &view = view_, writes = std::move(held_)]() mutable {
    for (TableWrite& write : writes.table) {
      if (write.column == kAppend) {
        table.appendReservedRow(write.key);
      } else {
        table.setReservedCellText(write.key, write.column, std::move(write.text));
      }
    }
    if (writes.overall) view.setOverallProgress(*writes.overall);
    if (writes.file) view.setFileProgress(*writes.file);
    if (writes.label) view.setProgressLabel(*writes.label);
    if (writes.status) view.setStatusText(*writes.status);
  });
  // A moved-from optional still counts as set, so without this reset empty() would stay false
  // after a bar or text write.
  held_ = Held();
}

}  // namespace tessvar
