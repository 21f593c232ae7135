#pragma once
// The text view's edit box, filled when it is needed: a word-wrapping edit box lays out every
// line of a new text, which for the text of thousands of rows takes seconds under Wine, so a
// text for the hidden box waits until the box is shown or asked for its text.

#include <windows.h>

#include <optional>

#include "base/text.h"

namespace tessvar::win32 {

class DeferredEditText {
 public:
  // Takes charge of the text of `edit`, a multi-line edit box, which outlives this object or
  // is destroyed first. GUI thread.
  explicit DeferredEditText(HWND edit);
  ~DeferredEditText();
  DeferredEditText(const DeferredEditText&) = delete;
  DeferredEditText& operator=(const DeferredEditText&) = delete;

  // The box shows `text` with the caret at its end: at once while the box is shown, otherwise
  // from the moment it is shown or anything reads or edits its text (WM_GETTEXT from any
  // process, EM_GETLINE, a copy). GUI thread.
  void setText(Text text);
  // Whether a text still waits for the box. GUI thread.
  bool pending() const { return pending_.has_value(); }

 private:
  static LRESULT CALLBACK procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR self);
  void putIntoBox();

  HWND edit_;
  std::optional<Text> pending_;
};

}  // namespace tessvar::win32
