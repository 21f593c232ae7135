#pragma once
// The about window: the program's description, author, version and a link to the maker's web
// site, shown modal over the main window.

#include <windows.h>

namespace tessvar::win32 {

// The window class, for finding the window; its title is uiText(UiText::AboutTitle).
inline constexpr char kAboutWindowClass[] = "TessvarAboutWindow";
// The outer size.
inline constexpr int kAboutWidth = 373;
inline constexpr int kAboutHeight = 186;
// The controls: 简单超文本框1 (a formatted-text box) and 按钮1 (确定, the default button).
inline constexpr int kAboutTextId = 1001;
inline constexpr int kAboutOkId = IDOK;

// Opens the about window centred on the screen, modal over `owner` (disabled meanwhile, may be
// null), and returns once it has been closed by 确定, its close box or Esc; the owner is then
// enabled and active again. Its message loop dispatches every message of this thread, so posted
// and sent work for other windows keeps running. A WM_QUIT ends it and is posted again. GUI
// thread.
void showAboutWindow(HWND owner);

}  // namespace tessvar::win32
