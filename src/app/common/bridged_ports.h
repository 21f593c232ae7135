#pragma once
// The ports a worker thread uses, each carried to the GUI thread through the request queue:
// reads and replies wait for the GUI thread; writes are queued in order and carried out at the
// next flush.

#include "app/common/gui_request_queue.h"
#include "app/common/held_scan_writes.h"
#include "app/common/row_reservations.h"
#include "app/common/scan_progress.h"
#include "base/message_box.h"
#include "results/result_table.h"
#include "scan/scan_ports.h"

namespace tessvar {

// The rows a scan writes into the GUI thread's table, held and handed on with the scan's other
// writes: appendKeyedRow reserves the row, so a scan adds rows without waiting for the GUI
// thread. The thread that uses `writes`.
class BridgedRowWriter final : public RowWriter {
 public:
  explicit BridgedRowWriter(HeldScanWrites& writes) : writes_(writes) {}

  AppendedRow appendKeyedRow() override;
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override;

  // Tells `meter` of every row added and every size written; null for none. The caller's
  // thread.
  void setMeter(ScanProgressMeter* meter) { meter_ = meter; }

 private:
  HeldScanWrites& writes_;
  ScanProgressMeter* meter_ = nullptr;
};

// The windows' ScanView of the GUI thread, for a scan thread. rebuildTextView waits; the bars,
// label and status are held with the rows, the other writes queued behind them. The thread that
// uses `writes`.
class BridgedScanView final : public ScanView {
 public:
  BridgedScanView(HeldScanWrites& writes, ScanView& guiView) : writes_(writes), view_(guiView) {}

  void setOverallProgress(std::int32_t percent) override;
  void setFileProgress(std::int32_t percent) override;
  void setProgressLabel(const Text& text) override;
  void setStatusText(const Text& text) override;
  void setTextViewText(const Text& text) override;
  void rebuildTextView() override;
  void closeProgressWindow() override;

  // Tells `meter` of every step of the file bar; null for none. The caller's thread.
  void setMeter(ScanProgressMeter* meter) { meter_ = meter; }
  // The GUI thread's table, which rebuildTextView of a long list reads in slices of
  // kTextSliceRows rows, one request each, so that the GUI thread is never held for the whole
  // list; null to leave every rebuild to the view. The caller's thread.
  void setRowSource(const ResultTable* guiTable) { rows_ = guiTable; }

  static constexpr std::int32_t kTextSliceRows = 5000;

 private:
  HeldScanWrites& writes_;
  ScanView& view_;
  ScanProgressMeter* meter_ = nullptr;
  const ResultTable* rows_ = nullptr;
};

// Message boxes of the GUI thread, for any thread: the caller waits until the box is gone.
class BridgedMessageBoxes final : public MessageBoxes {
 public:
  // How a task-modal box crosses the bridge.
  enum class TaskModal {
    // Kept: the box blocks the program's windows (the fault report).
    Keep,
    // Dropped: a box asked for by a thread without windows of its own blocks none, so the
    // main window stays usable while that thread waits (a scan's boxes).
    DropForWindowlessCaller,
  };

  BridgedMessageBoxes(GuiRequestQueue& queue, MessageBoxes& guiBoxes, TaskModal taskModal)
      : queue_(queue), boxes_(guiBoxes), taskModal_(taskModal) {}

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override;
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t timeoutMs) override;

 private:
  BoxStyle crossingStyle(BoxStyle style) const;

  GuiRequestQueue& queue_;
  MessageBoxes& boxes_;
  TaskModal taskModal_;
};

// Message boxes that the calling thread shows itself (a platform whose boxes work on any
// thread), once every request it queued before has run, so the box never shows ahead of the
// writes that came before it. Any thread.
class FlushFirstMessageBoxes final : public MessageBoxes {
 public:
  FlushFirstMessageBoxes(GuiRequestQueue& queue, MessageBoxes& callerBoxes)
      : queue_(queue), boxes_(callerBoxes) {}

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override;
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t timeoutMs) override;

 private:
  GuiRequestQueue& queue_;
  MessageBoxes& boxes_;
};

}  // namespace tessvar
