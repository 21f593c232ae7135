/*
 * Forwards a scan's progress and texts to the widgets it was given. Progress goes to the two bars
 * and the label of the progress window, status text to part 0 of the status bar. The three methods
 * that fill the text view all end in setTextLater.
 */
#include "app/qt/window_scan_view.h"

#include "app/qt/qtext.h"
#include "formats/text_view.h"

namespace tessvar::qt {

WindowScanView::WindowScanView(ProgressWindow& progress, StatusBar& statusBar,
                               PlainTextView& textView, const ResultTable& table,
                               std::function<void()> closeRequested)
    : progress_(progress),
      statusBar_(statusBar),
      textView_(textView),
      table_(table),
      closeRequested_(std::move(closeRequested)) {}

void WindowScanView::setOverallProgress(std::int32_t percent) {
  ProgressWindow::setBarPosition(progress_.overallBar(), percent);
}

void WindowScanView::setFileProgress(std::int32_t percent) {
  ProgressWindow::setBarPosition(progress_.fileBar(), percent);
}

void WindowScanView::setProgressLabel(const Text& text) {
  progress_.label().setText(toQString(text));
}

void WindowScanView::setStatusText(const Text& text) { statusBar_.setPartText(0, toQString(text)); }

void WindowScanView::setTextViewText(const Text& text) { textView_.setTextLater(text); }

// Taking the text by value lets a caller that gives up a long text avoid a copy into the
// parameter.
void WindowScanView::moveTextViewText(Text text) { textView_.setTextLater(std::move(text)); }

void WindowScanView::rebuildTextView() {
  // Built now, as the table stands; converted and laid out once someone looks.
  textView_.setTextLater(buildTextViewText(table_));
}

// The callback is called unchecked, so it must be set: an empty std::function throws here.
void WindowScanView::closeProgressWindow() { closeRequested_(); }

}  // namespace tessvar::qt
