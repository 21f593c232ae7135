#pragma once
// The Windows carrier of the request queue: a message posted to the main window wakes the GUI
// thread, and a timer of that window flushes the queue while scans run.

#include <windows.h>

#include <functional>

#include "app/common/gui_request_queue.h"

namespace tessvar::win32 {

// The message that wakes the GUI thread to run the queue; it carries no data.
inline constexpr UINT kRunWorkMessage = WM_APP + 1;
// The main window's timer that flushes the queue while polling is on.
inline constexpr UINT_PTR kQueuePollTimer = 0x7E51;
inline constexpr UINT kQueuePollIntervalMs = 15;

// Names the window whose thread is the GUI thread; null stops the carrying. GUI thread.
void setUiThreadWindow(HWND window);

// The queue that every other thread's requests go through. Any thread.
GuiRequestQueue& uiThreadQueue();

// Runs `work` on the GUI thread after every earlier request and returns when it has run. On
// the GUI thread itself it runs at once. Nothing runs when no window is set. Any thread.
void runOnUiThread(const std::function<void()>& work);

// Queues `work` for the GUI thread and wakes it; returns at once. Any thread.
void postToUiThread(std::function<void()> work);

// While on, the window set above flushes the queue every kQueuePollIntervalMs, so queued
// writes show without a wake-up behind them. GUI thread.
void setUiThreadPolling(bool on);

// Runs the queue when `message` is the wake-up or the poll; true when it was one of them. The
// window procedure of the window set above.
bool runCarriedWork(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tessvar::win32
