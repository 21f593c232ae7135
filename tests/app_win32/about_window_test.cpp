/*
 * Opens the about window over a small owner window and checks its look, the ways to close it, the
 * work its loop lets through and its content. showAboutWindow blocks until the window is gone, so
 * the checks run from within: showDriven publishes a Driver and starts a thread timer, and onTimer
 * hands the found window to the test's callback. That callback has to bring about the close;
 * otherwise the timer does so at the deadline and adds a failure.
 */
#include "app/win32/about_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/common/about_content.h"
#include "app/win32/formatted_text_box.h"
#include "app/win32/window_text.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

constexpr UINT kPostedToOwner = WM_APP + 40;
constexpr UINT kSentToOwner = WM_APP + 41;
int postedSeen = 0;
int sentSeen = 0;

// The owner stands for the main window: it counts the work that reaches it.
LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPostedToOwner) ++postedSeen;
  if (message == kSentToOwner) ++sentSeen;
  return DefWindowProcA(window, message, wParam, lParam);
}

// What a test does with the about window once it is up: runs from a timer inside the about
// window's own message loop. A window still open 15 s later is closed, so no test hangs.
struct Driver {
  std::function<void(HWND about)> whileOpen;
  bool ran = false;
  ULONGLONG deadline = 0;
};
// Points at showDriven's local Driver and is null outside that call, since a timer callback gets
// no pointer of its own.
Driver* driver = nullptr;

void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
  const HWND about = FindWindowA(kAboutWindowClass, uiText(UiText::AboutTitle).c_str());
  if (driver == nullptr || about == nullptr) return;
  if (!driver->ran) {
    // Set before the callback runs: if the callback pumps messages, a further tick must not start
    // it a second time.
    driver->ran = true;
    driver->whileOpen(about);
  } else if (GetTickCount64() > driver->deadline) {
    ADD_FAILURE() << "the about window stayed open";
    PostMessageA(about, WM_CLOSE, 0, 0);
    // The largest tick value is never exceeded, so the failure is reported and WM_CLOSE posted
    // once.
    driver->deadline = ~0ull;
  }
}

class AboutWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ownerProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TessvarAboutOwnerTest";
    // The class stays registered between tests; a later registration fails without harm, as
    // CreateWindowExA finds the class already there.
    RegisterClassA(&windowClass);
    owner_ = CreateWindowExA(0, "TessvarAboutOwnerTest", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             50, 50, 600, 400, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(owner_, nullptr);
    // Globals outlive a test, so each one starts its counts from zero.
    postedSeen = sentSeen = 0;
    setLinkOpenerForTesting([](const Text&) {});
  }
  void TearDown() override {
    setLinkOpenerForTesting(nullptr);
    DestroyWindow(owner_);
  }

  // Opens the about window and returns once showAboutWindow has; whether `whileOpen` ran.
  bool showDriven(std::function<void(HWND about)> whileOpen) {
    Driver run{std::move(whileOpen), false, GetTickCount64() + 15000};
    driver = &run;
    // A timer without a window belongs to this thread, and its callback runs when the loop inside
    // showAboutWindow dispatches WM_TIMER. Windows picks the id, hence KillTimer gets the returned
    // one.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, onTimer);
    showAboutWindow(owner_);
    KillTimer(nullptr, timer);
    driver = nullptr;
    return run.ran;
  }

  HWND owner_ = nullptr;
};

RECT outerRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

TEST_F(AboutWindowTest, IsAFixedModalWindowCentredOverItsOwner) {
  HWND seen = nullptr;
  ASSERT_TRUE(showDriven([&](HWND about) {
    seen = about;
    EXPECT_FALSE(IsWindowEnabled(owner_)) << "modal: the owner waits";
    EXPECT_EQ(GetWindow(about, GW_OWNER), owner_);
    EXPECT_EQ(windowText(about), uiText(UiText::AboutTitle));
    const RECT outer = outerRect(about);
    EXPECT_EQ(outer.right - outer.left, kAboutWidth);
    EXPECT_EQ(outer.bottom - outer.top, kAboutHeight);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The reference is the screen's work area, not the owner's frame. Halving drops the odd half
    // pixel, so 1 is allowed: edges 0 and 1367 give 683, not 683.5.
    EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(about, GWL_STYLE));
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing the whole mask fails if only
    // one is set.
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME), 0u);
    EXPECT_EQ(GetWindowLongPtrA(about, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    struct Control {
      int id;
      const char* windowClass;
      // In client coordinates as left, top, right, bottom: {280, 120, 360, 152} is a button 80
      // wide and 32 high.
      RECT place;
    };
    for (const Control& control : {Control{kAboutTextId, kFormattedTextBoxClass, {8, 8, 360, 104}},
                                   Control{kAboutOkId, "Button", {280, 120, 360, 152}}}) {
      const HWND child = GetDlgItem(about, control.id);
      ASSERT_NE(child, nullptr) << control.windowClass;
      char windowClass[64] = {};
      GetClassNameA(child, windowClass, sizeof windowClass);
      EXPECT_STRCASEEQ(windowClass, control.windowClass);
      RECT place = outerRect(child);
      // A RECT is two POINTs in a row, so both corners go from screen to client coordinates in one
      // call.
      MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&place), 2);
      EXPECT_EQ(place.left, control.place.left) << windowClass;
      EXPECT_EQ(place.top, control.place.top) << windowClass;
      EXPECT_EQ(place.right, control.place.right) << windowClass;
      EXPECT_EQ(place.bottom, control.place.bottom) << windowClass;
    }
    const HWND ok = GetDlgItem(about, kAboutOkId);
    EXPECT_EQ(windowText(ok), uiText(UiText::AboutOk));
    EXPECT_EQ(GetFocus(), ok);
    PostMessageA(about, WM_CLOSE, 0, 0);
  }));
  EXPECT_FALSE(IsWindow(seen)) << "gone once closed";
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

struct CloseWay {
  const char* name;
  std::function<void(HWND about)> close;
};

TEST_F(AboutWindowTest, ClosesByOkByItsCloseBoxAndByEsc) {
  const CloseWay ways[] = {
      {"ok_clicked",
       [](HWND about) { SendMessageA(GetDlgItem(about, kAboutOkId), BM_CLICK, 0, 0); }},
      {"ok_command",
       [](HWND about) {
         // The same notification a click makes the button send: its id and BN_CLICKED in wParam,
         // its handle in lParam.
         SendMessageA(about, WM_COMMAND, MAKEWPARAM(kAboutOkId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(about, kAboutOkId)));
       }},
      {"close_box", [](HWND about) { SendMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"close_message", [](HWND about) { PostMessageA(about, WM_CLOSE, 0, 0); }},
      {"esc_on_focused_button",
       [](HWND about) {
         // The button has the focus while the window is active (checked above); a display
         // that has moved the activation elsewhere meanwhile must not lose the key.
         const HWND focus = GetFocus();
         // Posted rather than sent, so the key passes through the window's message loop. The
         // lParam holds repeat count 1 and, from bit 16, scan code 1 for Esc.
         PostMessageA(IsChild(about, focus) ? focus : GetDlgItem(about, kAboutOkId), WM_KEYDOWN,
                      VK_ESCAPE, 0x00010001);
       }},
      {"esc_on_window",
       [](HWND about) {
         SetFocus(about);  // the window hands the focus back to its button
         PostMessageA(about, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
       }},
  };
  for (const CloseWay& way : ways) {
    SCOPED_TRACE(way.name);
    HWND seen = nullptr;
    ULONGLONG closedAfter = 0;
    EXPECT_TRUE(showDriven([&](HWND about) {
      seen = about;
      closedAfter = GetTickCount64();
      way.close(about);
    }));
    // The guard waits 15 s from the opening, so an end within 10 s of the attempt is the way's own
    // doing, with 5 s to spare for a late first tick.
    EXPECT_LT(GetTickCount64() - closedAfter, 10000u) << "closed by the way, not by the guard";
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(owner_));
  }
}

TEST_F(AboutWindowTest, OtherWorkOfTheThreadRunsWhileItIsOpen) {
  std::thread other;
  std::atomic<bool> sentServed{false};
  ASSERT_TRUE(showDriven([&](HWND about) {
    PostMessageA(owner_, kPostedToOwner, 0, 0);
    // The handle is captured by value because the thread can outlive this callback. Its
    // SendMessageA returns only after the GUI thread has served it, so this WM_CLOSE comes only if
    // the open window's loop lets other threads' messages in.
    other = std::thread([&, about] {
      SendMessageA(owner_, kSentToOwner, 0, 0);
      sentServed = true;
      PostMessageA(about, WM_CLOSE, 0, 0);
    });
  }));
  other.join();
  EXPECT_TRUE(sentServed);
  EXPECT_EQ(postedSeen, 1);
  EXPECT_EQ(sentSeen, 1);
}

TEST_F(AboutWindowTest, ShowsItsContentAgainAtEveryOpening) {
  std::vector<std::vector<Text>> shown;
  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_TRUE(showDriven([&](HWND about) {
      const HWND box = GetDlgItem(about, kAboutTextId);
      EXPECT_EQ(windowText(box), aboutContent());
      std::vector<Text> texts;
      for (const LaidOutRun& run : formattedTextLayout(box)) texts.push_back(run.text);
      shown.push_back(texts);
      if (!formattedTextLayout(box).empty()) {
        EXPECT_EQ(formattedTextLayout(box).back().link, makerWebSiteAddress());
      }
      // Leaves a changed text behind at the close; the second opening must show aboutContent()
      // again, not this.
      SetWindowTextA(box, "changed while open");
      PostMessageA(about, WM_CLOSE, 0, 0);
    }));
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[0].empty());
  EXPECT_EQ(shown[0], shown[1]);
}

}  // namespace
}  // namespace tessvar::win32
