/*
 * Reads a window's text into a buffer sized from its reported length, then trims it to what was
 * copied.
 */
#include "app/win32/window_text.h"

namespace tessvar::win32 {

Text windowText(HWND window) {
  // One byte more for the terminating null, which GetWindowTextA counts in the size it is given.
  Text text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace tessvar::win32
