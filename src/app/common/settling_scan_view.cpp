/*
 * Forwards text view writes and the close only after flushing the held values.
 */
#include "app/common/settling_scan_view.h"

#include <utility>

namespace tessvar {

void SettlingScanView::setTextViewText(const Text& text) {
  settle();
  view_.setTextViewText(text);
}

void SettlingScanView::moveTextViewText(Text text) {
  settle();
  view_.moveTextViewText(std::move(text));
}

void SettlingScanView::rebuildTextView() {
  settle();
  view_.rebuildTextView();
}

// Settling first keeps a held bar step from arriving after the close.
void SettlingScanView::closeProgressWindow() {
  settle();
  view_.closeProgressWindow();
}

void SettlingScanView::settle() {
  // The slot is emptied before the view is called; steps 10, 20, 30 forward just 30.
  if (overall_) view_.setOverallProgress(*std::exchange(overall_, std::nullopt));
  if (file_) view_.setFileProgress(*std::exchange(file_, std::nullopt));
  if (label_) view_.setProgressLabel(*std::exchange(label_, std::nullopt));
  if (status_) view_.setStatusText(*std::exchange(status_, std::nullopt));
}

}  // namespace tessvar
