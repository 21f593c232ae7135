#include "app/win32/ui_thread.h"

#include <atomic>
#include <memory>

namespace tessvar::win32 {
namespace {

std::atomic<HWND> uiWindow{nullptr};

}  // namespace

void setUiThreadWindow(HWND window) { uiWindow.store(window, std::memory_order_release); }

void runOnUiThread(const std::function<void()>& work) {
  const HWND window = uiWindow.load(std::memory_order_acquire);
  if (window == nullptr) return;
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    work();
    return;
  }
  SendMessageA(window, kRunWorkMessage, kSentWork,
               reinterpret_cast<LPARAM>(const_cast<std::function<void()>*>(&work)));
}

void postToUiThread(std::function<void()> work) {
  const HWND window = uiWindow.load(std::memory_order_acquire);
  if (window == nullptr) return;
  auto carried = std::make_unique<std::function<void()>>(std::move(work));
  if (PostMessageA(window, kRunWorkMessage, kPostedWork, reinterpret_cast<LPARAM>(carried.get())))
    carried.release();  // the window procedure owns it now
}

bool runCarriedWork(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kRunWorkMessage) return false;
  auto* work = reinterpret_cast<std::function<void()>*>(lParam);
  if (wParam == kPostedWork) {
    const std::unique_ptr<std::function<void()>> owned(work);
    (*owned)();
  } else {
    (*work)();
  }
  return true;
}

}  // namespace tessvar::win32
