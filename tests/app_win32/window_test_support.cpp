/*
 * Both waits alternate a sleep of at most 10 ms with emptying the thread's message queue, so
 * window procedures keep running while a test waits.
 */
#include "app_win32/window_test_support.h"

namespace tessvar::win32::testing {
namespace {

void dispatchWaiting() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of 0.
  while (!done()) {
    if (GetTickCount64() >= end) return false;
    // Wakes for posted and sent messages alike, or every 10 ms to look again.
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    dispatchWaiting();
  }
  return true;
}

void pumpFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    dispatchWaiting();
  }
}

}  // namespace tessvar::win32::testing
