/*
 * Carries a scan thread's calls to the GUI thread, where the real table and view do the work. Each
 * method wraps its call in a lambda; runOnUiThread waits for it to finish, while the posted close
 * of the progress window does not.
 */
#include "app/win32/sent_ports.h"

#include "app/win32/ui_thread.h"

namespace tessvar::win32 {

AppendedRow SentResultTable::appendKeyedRow() {
  AppendedRow row;
  // Capturing the local `row` by reference works only because the call waits; a posted lambda
  // would write to a variable that no longer exists.
  runOnUiThread([&] { row = table_.appendKeyedRow(); });
  return row;
}

void SentResultTable::setCellText(std::int32_t row, std::int32_t column, const Text& text) {
  runOnUiThread([&] { table_.setCellText(row, column, text); });
}

void SentResultTable::setKeyedCellText(RowKey key, std::int32_t column, const Text& text) {
  runOnUiThread([&] { table_.setKeyedCellText(key, column, text); });
}

Text SentResultTable::cellText(std::int32_t row, std::int32_t column) const {
  Text text;
  runOnUiThread([&] { text = table_.cellText(row, column); });
  return text;
}

std::int32_t SentResultTable::rowCount() const {
  std::int32_t count = 0;
  runOnUiThread([&] { count = table_.rowCount(); });
  return count;
}

std::vector<std::int32_t> SentResultTable::selectedRows() const {
  std::vector<std::int32_t> rows;
  runOnUiThread([&] { rows = table_.selectedRows(); });
  return rows;
}

std::int32_t SentResultTable::currentRow() const {
  std::int32_t row = -1;
  runOnUiThread([&] { row = table_.currentRow(); });
  return row;
}

void SentResultTable::clearRows() {
  runOnUiThread([&] { table_.clearRows(); });
}

void SentResultTable::reorderRows(std::span<const std::int32_t> order) {
  // `order` is a span that owns nothing, so the caller's array must stay unchanged until the rows
  // are reordered; waiting here ensures it still exists.
  runOnUiThread([&] { table_.reorderRows(order); });
}

void SentScanView::setOverallProgress(std::int32_t percent) {
  runOnUiThread([&] { view_.setOverallProgress(percent); });
}

void SentScanView::setFileProgress(std::int32_t percent) {
  runOnUiThread([&] { view_.setFileProgress(percent); });
}

void SentScanView::setProgressLabel(const Text& text) {
  runOnUiThread([&] { view_.setProgressLabel(text); });
}

void SentScanView::setStatusText(const Text& text) {
  runOnUiThread([&] { view_.setStatusText(text); });
}

void SentScanView::setTextViewText(const Text& text) {
  runOnUiThread([&] { view_.setTextViewText(text); });
}

void SentScanView::rebuildTextView() {
  runOnUiThread([&] { view_.rebuildTextView(); });
}

void SentScanView::closeProgressWindow() {
  // The lambda may run after this method has returned and even after this object is gone. It
  // therefore refers to the view itself, not to `this`, and the view must still exist when the GUI
  // thread gets to it.
  postToUiThread([&view = view_] { view.closeProgressWindow(); });
}

}  // namespace tessvar::win32
