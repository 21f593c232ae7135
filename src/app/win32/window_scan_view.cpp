/*
 * Hands a scan's requests on to the progress window, the status bar and the deferred text view,
 * keeping no scan state itself. The result table is only passed along when the text view is to be
 * rebuilt.
 */
#include "app/win32/window_scan_view.h"

#include <commctrl.h>

#include "app/win32/progress_window.h"
#include "formats/text_view.h"

namespace tessvar::win32 {

void WindowScanView::setOverallProgress(std::int32_t percent) { progress_.setOverall(percent); }

void WindowScanView::setFileProgress(std::int32_t percent) { progress_.setFile(percent); }

void WindowScanView::setProgressLabel(const Text& text) { progress_.setLabel(text); }

void WindowScanView::setStatusText(const Text& text) {
  SendMessageA(statusBar_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void WindowScanView::setTextViewText(const Text& text) { textView_.setText(text); }

void WindowScanView::moveTextViewText(Text text) { textView_.setText(std::move(text)); }

// The qualified name picks the free function; unqualified, the call would find this member, which
// takes no arguments.
void WindowScanView::rebuildTextView() { tessvar::rebuildTextView(table_, *this); }

void WindowScanView::closeProgressWindow() {
  // Calling an empty std::function would throw, so a view made without a callback does nothing.
  if (closeProgress_) closeProgress_();
}

}  // namespace tessvar::win32
