#pragma once
// The ports a scan thread uses, each carried to the GUI thread through the bridge: reads and
// replies wait for the GUI thread; writes are queued in order and flushed before the next
// reply and at every poll.

#include "app/qt/gui_bridge.h"
#include "app/qt/qt_result_table.h"
#include "base/message_box.h"
#include "base/result_table.h"
#include "base/scan_ports.h"

namespace tessvar::qt {

// The result table of the GUI thread, for another thread. appendKeyedRow reserves the row and
// queues its append, so a scan adds rows without waiting for the GUI thread. Any thread.
class BridgedResultTable final : public ResultTable {
 public:
  BridgedResultTable(GuiBridge& bridge, QtResultTable& guiTable)
      : bridge_(bridge), table_(guiTable) {}

  AppendedRow appendKeyedRow() override;
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override;
  void setKeyedCellText(RowKey key, std::int32_t column, const Text& text) override;
  Text cellText(std::int32_t row, std::int32_t column) const override;
  std::int32_t rowCount() const override;
  std::vector<std::int32_t> selectedRows() const override;
  std::int32_t currentRow() const override;
  void clearRows() override;
  void reorderRows(std::span<const std::int32_t> order) override;

 private:
  GuiBridge& bridge_;
  QtResultTable& table_;
};

// The windows' ScanView of the GUI thread, for a scan thread. rebuildTextView waits; the
// other writes are queued. Any thread.
class BridgedScanView final : public ScanView {
 public:
  BridgedScanView(GuiBridge& bridge, ScanView& guiView) : bridge_(bridge), view_(guiView) {}

  void setOverallProgress(std::int32_t percent) override;
  void setFileProgress(std::int32_t percent) override;
  void setProgressLabel(const Text& text) override;
  void setStatusText(const Text& text) override;
  void setTextViewText(const Text& text) override;
  void rebuildTextView() override;
  void closeProgressWindow() override;

 private:
  GuiBridge& bridge_;
  ScanView& view_;
};

// Message boxes of the GUI thread, for any thread: the caller waits until the box is gone.
class BridgedMessageBoxes final : public MessageBoxes {
 public:
  // How the task-modal flag crosses the bridge.
  enum class TaskModal {
    // Kept: the box blocks the program's windows (the fault report).
    Keep,
    // Dropped: a box asked for by a thread without windows of its own blocks none, so the
    // main window stays usable while that thread waits (a scan's boxes).
    DropForWindowlessCaller,
  };

  BridgedMessageBoxes(GuiBridge& bridge, MessageBoxes& guiBoxes, TaskModal taskModal)
      : bridge_(bridge), boxes_(guiBoxes), taskModal_(taskModal) {}

  void showBox(const Text& text, std::uint32_t flags, const Text& title, BoxOwner owner) override;
  std::int32_t showTimedBox(const Text& text, std::uint32_t flags, const Text& title,
                            BoxOwner owner, std::int32_t timeoutMs) override;

 private:
  std::uint32_t crossingFlags(std::uint32_t flags) const;

  GuiBridge& bridge_;
  MessageBoxes& boxes_;
  TaskModal taskModal_;
};

}  // namespace tessvar::qt
