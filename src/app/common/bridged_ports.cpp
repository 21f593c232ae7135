#include "app/common/bridged_ports.h"

#include <algorithm>

#include "base/ui_text.h"
#include "export/row_layouts.h"

namespace tessvar {

AppendedRow BridgedResultTable::appendKeyedRow() {
  const AppendedRow reserved = table_.reserveRow();
  queue_.post([&table = table_, key = reserved.key] { table.appendReservedRow(key); });
  if (meter_ != nullptr) meter_->rowAdded();
  return reserved;
}

void BridgedResultTable::setCellText(std::int32_t row, std::int32_t column, const Text& text) {
  queue_.post([&table = table_, row, column, text] { table.setCellText(row, column, text); });
}

void BridgedResultTable::setKeyedCellText(RowKey key, std::int32_t column, const Text& text) {
  if (meter_ != nullptr && column == columnIndex(ResultColumn::Size)) meter_->sizeCell(text);
  queue_.post([&table = table_, key, column, text]() mutable {
    table.setReservedCellText(key, column, std::move(text));
  });
}

Text BridgedResultTable::cellText(std::int32_t row, std::int32_t column) const {
  Text text;
  queue_.call([&] { text = table_.cellText(row, column); });
  return text;
}

std::int32_t BridgedResultTable::rowCount() const {
  std::int32_t count = 0;
  queue_.call([&] { count = table_.rowCount(); });
  return count;
}

std::vector<std::int32_t> BridgedResultTable::selectedRows() const {
  std::vector<std::int32_t> rows;
  queue_.call([&] { rows = table_.selectedRows(); });
  return rows;
}

std::int32_t BridgedResultTable::currentRow() const {
  std::int32_t row = -1;
  queue_.call([&] { row = table_.currentRow(); });
  return row;
}

void BridgedResultTable::clearRows() {
  queue_.post([&table = table_] { table.clearRows(); });
}

void BridgedResultTable::reorderRows(std::span<const std::int32_t> order) {
  queue_.post([&table = table_, copy = std::vector<std::int32_t>(order.begin(), order.end())] {
    table.reorderRows(copy);
  });
}

void BridgedScanView::setOverallProgress(std::int32_t percent) {
  queue_.post([&view = view_, percent] { view.setOverallProgress(percent); });
}

void BridgedScanView::setFileProgress(std::int32_t percent) {
  if (meter_ != nullptr) meter_->fileProgress(percent);
  queue_.post([&view = view_, percent] { view.setFileProgress(percent); });
}

void BridgedScanView::setProgressLabel(const Text& text) {
  queue_.post([&view = view_, text] { view.setProgressLabel(text); });
}

void BridgedScanView::setStatusText(const Text& text) {
  queue_.post([&view = view_, text] { view.setStatusText(text); });
}

void BridgedScanView::setTextViewText(const Text& text) {
  queue_.post([&view = view_, text] { view.setTextViewText(text); });
}

void BridgedScanView::rebuildTextView() {
  std::int32_t rowCount = 0;
  if (rows_ != nullptr) queue_.call([&] { rowCount = rows_->rowCount(); });
  if (rowCount <= kTextSliceRows) {
    // The whole rebuild runs on the GUI thread: one request instead of one per cell read.
    queue_.call([&] { view_.rebuildTextView(); });
    return;
  }
  // The text of the table as the slices find it, built as rebuildTextView builds it.
  Text text;
  bool more = true;
  for (std::int32_t first = 0; more; first += kTextSliceRows) {
    // Each slice is formatted on the GUI thread and joined here, where the growing text may
    // take its time to move.
    Text slice;
    queue_.call([&] {
      const std::int32_t end = std::min(rows_->rowCount(), first + kTextSliceRows);
      for (std::int32_t row = first; row < end; ++row) {
        slice += formatRowLines(*rows_, row);
        slice += uiText(UiText::TextViewSeparator);
        slice += kLineEnd;
      }
      more = end < rows_->rowCount();
    });
    text += slice;
    // Room for the whole text at the first slice's rate, so the text rarely moves again and
    // its last growth does not hold the old and the new copy at once.
    if (first == 0 && more) {
      const auto rows = static_cast<std::size_t>(rowCount);
      text.reserve(text.size() / static_cast<std::size_t>(kTextSliceRows) * rows * 17 / 16);
    }
  }
  // Moved, not copied: a long list's text is hundreds of megabytes.
  queue_.call([&] { view_.moveTextViewText(std::move(text)); });
}

void BridgedScanView::closeProgressWindow() {
  queue_.post([&view = view_] { view.closeProgressWindow(); });
}

BoxStyle BridgedMessageBoxes::crossingStyle(BoxStyle style) const {
  if (taskModal_ == TaskModal::DropForWindowlessCaller && style.modality == BoxModality::Task) {
    style.modality = BoxModality::Owner;
  }
  return style;
}

void BridgedMessageBoxes::showBox(const Text& text, BoxStyle style, const Text& title,
                                  BoxOwner owner) {
  queue_.call([&] { boxes_.showBox(text, crossingStyle(style), title, owner); });
}

std::int32_t BridgedMessageBoxes::showTimedBox(const Text& text, BoxStyle style, const Text& title,
                                               BoxOwner owner, std::int32_t timeoutMs) {
  std::int32_t result = 0;
  queue_.call(
      [&] { result = boxes_.showTimedBox(text, crossingStyle(style), title, owner, timeoutMs); });
  return result;
}

void FlushFirstMessageBoxes::showBox(const Text& text, BoxStyle style, const Text& title,
                                     BoxOwner owner) {
  queue_.call([] {});
  boxes_.showBox(text, style, title, owner);
}

std::int32_t FlushFirstMessageBoxes::showTimedBox(const Text& text, BoxStyle style,
                                                  const Text& title, BoxOwner owner,
                                                  std::int32_t timeoutMs) {
  queue_.call([] {});
  return boxes_.showTimedBox(text, style, title, owner, timeoutMs);
}

}  // namespace tessvar
