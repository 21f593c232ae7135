#pragma once
// The one way other threads reach the GUI thread: a call carried by a message sent (or posted)
// to the main window, which runs it in its window procedure.

#include <windows.h>

#include <functional>

namespace tessvar::win32 {

// The message that carries a call; its lParam points at the work.
inline constexpr UINT kRunWorkMessage = WM_APP + 1;
inline constexpr WPARAM kSentWork = 0;
inline constexpr WPARAM kPostedWork = 1;

// Names the window whose thread is the GUI thread; null stops the carrying. GUI thread.
void setUiThreadWindow(HWND window);

// Runs `work` on the GUI thread and returns when it has run (SendMessage). On the GUI thread
// itself it runs at once. Nothing runs when no window is set. Any thread.
void runOnUiThread(const std::function<void()>& work);

// Queues `work` for the GUI thread and returns at once (PostMessage). Any thread.
void postToUiThread(std::function<void()> work);

// Runs the work that a kRunWorkMessage carries; true when the message was one. The window
// procedure of the window set above.
bool runCarriedWork(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tessvar::win32
