#include "app/common/bridged_ports.h"

#include <algorithm>

#include "base/ui_text.h"
#include "formats/row_layouts.h"

namespace tessvar {

AppendedRow BridgedRowWriter::appendKeyedRow() {
  const AppendedRow reserved = writes_.appendRow();
  if (meter_ != nullptr) meter_->rowAdded();
  return reserved;
}

void BridgedRowWriter::setKeyedCellText(RowKey key, std::int32_t column, const Text& text) {
  if (meter_ != nullptr && column == columnIndex(ResultColumn::Size)) meter_->sizeCell(text);
  writes_.setCell(key, column, text);
}

void BridgedScanView::setOverallProgress(std::int32_t percent) {
  writes_.setOverallProgress(percent);
}

void BridgedScanView::setFileProgress(std::int32_t percent) {
  if (meter_ != nullptr) meter_->fileProgress(percent);
  writes_.setFileProgress(percent);
}

void BridgedScanView::setProgressLabel(const Text& text) { writes_.setProgressLabel(text); }

void BridgedScanView::setStatusText(const Text& text) { writes_.setStatusText(text); }

void BridgedScanView::setTextViewText(const Text& text) {
  writes_.post([&view = view_, text] { view.setTextViewText(text); });
}

void BridgedScanView::rebuildTextView() {
  std::int32_t rowCount = 0;
  if (rows_ != nullptr) writes_.call([&] { rowCount = rows_->rowCount(); });
  if (rowCount <= kTextSliceRows) {
    // The whole rebuild runs on the GUI thread: one request instead of one per cell read.
    writes_.call([&] { view_.rebuildTextView(); });
    return;
  }
  // The text of the table as the slices find it, built as rebuildTextView builds it.
  Text text;
  bool more = true;
  for (std::int32_t first = 0; more; first += kTextSliceRows) {
    // Each slice is formatted on the GUI thread and joined here, where the growing text may
    // take its time to move.
    Text slice;
    writes_.call([&] {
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
  writes_.call([&] { view_.moveTextViewText(std::move(text)); });
}

void BridgedScanView::closeProgressWindow() {
  writes_.post([&view = view_] { view.closeProgressWindow(); });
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
