/*
 * Carries work from any thread to the thread of one window. A request enters a shared queue, a
 * posted message or a timer tick then reaches that window's procedure, and runCarriedWork runs the
 * queue from there. The window handle is atomic because requesting threads read it while the GUI
 * thread may replace it.
 */
#include "app/win32/ui_thread.h"

#include <atomic>

namespace tessvar::win32 {
namespace {

std::atomic<HWND> uiWindow{nullptr};

bool onUiThread() {
  const HWND window = uiWindow.load(std::memory_order_acquire);
  return window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

bool wakeUiThread() {
  const HWND window = uiWindow.load(std::memory_order_acquire);
  return window != nullptr && PostMessageA(window, kRunWorkMessage, 0, 0) != FALSE;
}

}  // namespace

GuiRequestQueue& uiThreadQueue() {
  static GuiRequestQueue queue({&wakeUiThread, &onUiThread});
  return queue;
}

void setUiThreadWindow(HWND window) {
  uiWindow.store(window, std::memory_order_release);
  // A wake-up posted to an earlier window is lost with it; the next request sends a new one.
  uiThreadQueue().wakeArrived();
}

void runOnUiThread(const std::function<void()>& work) { uiThreadQueue().call(work); }

void postToUiThread(std::function<void()> work) { uiThreadQueue().postAndWake(std::move(work)); }

void setUiThreadPolling(bool on) {
  const HWND window = uiWindow.load(std::memory_order_acquire);
  if (window == nullptr) return;
  if (on) {
    SetTimer(window, kQueuePollTimer, kQueuePollIntervalMs, nullptr);
  } else {
    KillTimer(window, kQueuePollTimer);
  }
}

bool runCarriedWork(UINT message, WPARAM wParam, LPARAM) {
  if (message == kRunWorkMessage) {
    // Noted before the queue runs, so work queued during the run can post its own wake-up. A timer
    // tick skips this, since a posted wake-up may still be on its way.
    uiThreadQueue().wakeArrived();
  } else if (message != WM_TIMER || wParam != kQueuePollTimer) {
    return false;
  }
  uiThreadQueue().runQueuedFor(GuiRequestQueue::kRunBudget);
  return true;
}

}  // namespace tessvar::win32
