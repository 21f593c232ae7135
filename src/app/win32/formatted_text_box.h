#pragma once
// The formatted-text box: a child window that shows a small HTML text (line breaks, bold and
// links) in the ANSI code page, wrapped at its width, and opens a link when it is clicked.

#include <windows.h>

#include <functional>
#include <vector>

#include "base/text.h"

namespace tessvar::win32 {

// The box's window class. Its window text is the HTML it shows: SetWindowTextA changes it.
inline constexpr char kFormattedTextBoxClass[] = "TessvarFormattedTextBox";

// Creates a visible box, child `id` of `parent`, at `place` in the parent's client area,
// showing `html`; a box that cannot be made is a platform fault. GUI thread.
HWND createFormattedTextBox(HWND parent, int id, const RECT& place, const Text& html);

// A piece of text as the box laid it out: its style, its row (0 at the top, a wrapped line
// takes several) and its rectangle in the box's client area.
struct LaidOutRun {
  Text text;
  bool bold = false;
  Text link;  // the link's target, empty outside links
  int line = 0;
  RECT place{};
};

// What `box` shows, in reading order. The box's thread.
std::vector<LaidOutRun> formattedTextLayout(HWND box);

// The target of the link under the mouse pointer (drawn underlined), or empty. The box's thread.
Text hoveredLink(HWND box);

// Replaces what a click on a link does (ShellExecuteA "open" on its target) in every box, so
// that tests open no browser; an empty function restores it. GUI thread.
void setLinkOpenerForTesting(std::function<void(const Text& target)> opener);

}  // namespace tessvar::win32
