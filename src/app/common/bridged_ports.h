#pragma once
// The ports a worker thread uses, each carried to the GUI thread through the request queue:
// reads and replies wait for the GUI thread; writes are queued in order and carried out at the
// next flush.

#include "app/common/gui_request_queue.h"
#include "app/common/row_reservations.h"
#include "app/common/scan_progress.h"
#include "base/message_box.h"
#include "base/result_table.h"
#include "base/scan_ports.h"

namespace tessvar {

// The result table of the GUI thread, for another thread. appendKeyedRow reserves the row and
// queues its append, so a scan adds rows without waiting for the GUI thread. Any thread.
class BridgedResultTable final : public ResultTable {
 public:
  BridgedResultTable(GuiRequestQueue& queue, ReservingResultTable& guiTable)
      : queue_(queue), table_(guiTable) {}

  AppendedRow appendKeyedRow() override;
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override;
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override;
  Text cellText(std::int32_t row, std::int32_t column) const override;
  std::int32_t rowCount() const override;
  std::vector<std::int32_t> selectedRows() const override;
  std::int32_t currentRow() const override;
  void clearRows() override;
  void reorderRows(std::span<const std::int32_t> order) override;

  // Tells `meter` of every row added and every size written; null for none. The caller's
  // thread.
  void setMeter(ScanProgressMeter* meter) { meter_ = meter; }

 private:
  GuiRequestQueue& queue_;
  ReservingResultTable& table_;
  ScanProgressMeter* meter_ = nullptr;
};

// The windows' ScanView of the GUI thread, for a scan thread. rebuildTextView waits; the
// other writes are queued. Any thread.
class BridgedScanView final : public ScanView {
 public:
  BridgedScanView(GuiRequestQueue& queue, ScanView& guiView) : queue_(queue), view_(guiView) {}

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
  GuiRequestQueue& queue_;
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
