#include "app/win32/ui_thread.h"

#include <gtest/gtest.h>

#include <thread>

#include "app_win32/window_test_support.h"

namespace tessvar::win32 {
namespace {

// A window of its own stands for the main window: the carrying needs only a window procedure.
LRESULT CALLBACK carrierProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (runCarriedWork(message, wParam, lParam)) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(UiThreadTest, SentWorkRunsOnTheWindowsThreadAndPostedWorkRunsLater) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = carrierProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "TessvarCarrierTest";
  RegisterClassA(&windowClass);
  const HWND window = CreateWindowA("TessvarCarrierTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  setUiThreadWindow(window);

  DWORD ranOn = 0;
  bool posted = false;
  std::thread worker([&] {
    runOnUiThread([&] { ranOn = GetCurrentThreadId(); });
    postToUiThread([&] { posted = true; });
  });
  // The worker's send is served while this thread pumps.
  testing::pumpUntil([&] { return posted; });
  worker.join();
  EXPECT_EQ(ranOn, GetCurrentThreadId());
  EXPECT_TRUE(posted);

  bool inline_ = false;
  runOnUiThread([&] { inline_ = true; });
  EXPECT_TRUE(inline_) << "on the GUI thread the work runs at once";
  setUiThreadWindow(nullptr);
  DestroyWindow(window);
}

}  // namespace
}  // namespace tessvar::win32
