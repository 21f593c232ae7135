#pragma once
// The ports a scan thread uses: each call is sent to the GUI thread and returns when the GUI
// thread has carried it out, except the close of the progress window, which is posted.

#include "base/result_table.h"
#include "base/scan_ports.h"

namespace tessvar::win32 {

// The GUI thread's result table, for a scan thread. Any thread.
class SentResultTable final : public ResultTable {
 public:
  explicit SentResultTable(ResultTable& guiTable) : table_(guiTable) {}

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
  ResultTable& table_;
};

// The windows' ScanView, for a scan thread; the close of the progress window is posted.
// Any thread.
class SentScanView final : public ScanView {
 public:
  explicit SentScanView(ScanView& guiView) : view_(guiView) {}

  void setOverallProgress(std::int32_t percent) override;
  void setFileProgress(std::int32_t percent) override;
  void setProgressLabel(const Text& text) override;
  void setStatusText(const Text& text) override;
  void setTextViewText(const Text& text) override;
  void rebuildTextView() override;
  void closeProgressWindow() override;

 private:
  ScanView& view_;
};

}  // namespace tessvar::win32
