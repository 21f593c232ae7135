#pragma once
// A virtual list's requests for the text of a cell (LVN_GETDISPINFOA or W), read and answered
// in one place for every source of cell texts.

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "base/text.h"

namespace tessvar::win32 {

// The cell a display-info notice asks about.
struct CellTextRequest {
  int row = -1;
  int column = -1;
};

// The cell that `header` asks the text of, or nothing for any other notice. GUI thread.
std::optional<CellTextRequest> cellTextRequest(const NMHDR& header);

// Puts `text` into the buffer of the display-info notice `header`, cut to the buffer and
// converted from the ANSI code page for a control that speaks UTF-16; nothing when the notice
// asks for no text. GUI thread.
void answerCellText(const NMHDR& header, const Text& text);

}  // namespace tessvar::win32
