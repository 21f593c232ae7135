/*
 * Drives a real ProgressWindow and reads the outcome back from its window handles, so that what is
 * checked is what the controls hold. The fixture makes a fresh, hidden window for each test on the
 * test's own thread; the tests then open it, write to it and close it, which hides it but keeps
 * the handle valid. Because the window belongs to that thread, a test that writes from a second
 * thread must pump messages here until the writer is done, and join it only then.
 */
#include "app/win32/progress_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/win32/window_text.h"
#include "app_win32/window_test_support.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

// Gives the rectangle in screen coordinates, with right and bottom lying just outside the window,
// so a plain subtraction yields the size.
RECT outerRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// A child's place in its parent's client area.
RECT placeInParent(HWND child) {
  RECT rect = outerRect(child);
  // A RECT is laid out as two POINTs, its top-left and bottom-right corners, hence the cast and
  // the count of 2. The null source window stands for the screen.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Asks the bar itself, so a write that never reached the control shows up as a wrong position.
int positionOf(HWND bar) { return static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)); }

class ProgressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { progress_ = std::make_unique<ProgressWindow>(GetModuleHandleA(nullptr)); }
  void TearDown() override { progress_.reset(); }

  std::unique_ptr<ProgressWindow> progress_;
};

TEST_F(ProgressWindowTest, IsCreatedHiddenAsAFramelessTopmostToolWindow) {
  const HWND window = progress_->window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(progress_->isOpen());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(windowText(window), uiText(UiText::ProgressTitle));
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
  EXPECT_TRUE(style & WS_POPUP);
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the masked value is compared
  // with 0 to rule out either one.
  EXPECT_EQ(style & WS_CAPTION, 0u) << "no title bar";
  EXPECT_EQ(style & (WS_THICKFRAME | WS_BORDER | WS_DLGFRAME), 0u) << "no frame";
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW) << "no task-bar button";
  EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0u);
}

TEST_F(ProgressWindowTest, OpensCentredAtItsSizeAboveOtherWindows) {
  progress_->open();
  EXPECT_TRUE(progress_->isOpen());
  EXPECT_TRUE(IsWindowVisible(progress_->window()));
  const RECT outer = outerRect(progress_->window());
  EXPECT_EQ(outer.right - outer.left, 407);
  EXPECT_EQ(outer.bottom - outer.top, 120);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The tolerance of 1 covers rounding, as the width of 407 is odd. In a work area from 0 to 1024,
  // a left edge of 308 gives a right edge of 715 and a middle of 511, against 512.
  EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);
  EXPECT_TRUE(GetWindowLongPtrA(progress_->window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  progress_->close();
  EXPECT_FALSE(progress_->isOpen());
  EXPECT_TRUE(IsWindow(progress_->window())) << "closing only hides it";
}

TEST_F(ProgressWindowTest, ControlsHaveTheirPlacesTextsAndRanges) {
  struct Expected {
    HWND control;
    const char* windowClass;
    RECT place;
  };
  // The places are edges, not sizes: the label, from 8 to 360 and from 8 to 32, is 352 wide and 24
  // high.
  const Expected controls[] = {
      {progress_->label(), "Static", {8, 8, 360, 32}},
      {progress_->overallBar(), PROGRESS_CLASSA, {8, 40, 400, 64}},
      {progress_->fileBar(), PROGRESS_CLASSA, {8, 80, 400, 104}},
  };
  for (const Expected& expected : controls) {
    ASSERT_NE(expected.control, nullptr);
    EXPECT_EQ(GetParent(expected.control), progress_->window());
    char windowClass[64] = {};
    GetClassNameA(expected.control, windowClass, sizeof windowClass);
    // Window class names ignore case, so the comparison does too.
    EXPECT_STRCASEEQ(windowClass, expected.windowClass);
    const RECT place = placeInParent(expected.control);
    EXPECT_EQ(place.left, expected.place.left) << windowClass;
    EXPECT_EQ(place.top, expected.place.top) << windowClass;
    EXPECT_EQ(place.right, expected.place.right) << windowClass;
    EXPECT_EQ(place.bottom, expected.place.bottom) << windowClass;
  }
  EXPECT_EQ(windowText(progress_->label()), uiText(UiText::ProgressInitialLabel));
  for (HWND bar : {progress_->overallBar(), progress_->fileBar()}) {
    PBRANGE range{};
    // Both limits arrive in the PBRANGE; the FALSE only selects which of them the call also
    // returns.
    SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(positionOf(bar), 0);
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(bar, GWL_STYLE));
    EXPECT_TRUE(style & PBS_SMOOTH);
    EXPECT_EQ(style & PBS_VERTICAL, 0u);
  }
}

TEST_F(ProgressWindowTest, OpenResetsWhatTheLastScanLeft) {
  progress_->open();
  // These values all differ from the initial ones, so the checks at the end pass only if reopening
  // really starts afresh.
  progress_->setLabel("x");
  progress_->setOverall(50);
  progress_->setFile(70);
  progress_->close();
  progress_->open();
  EXPECT_EQ(windowText(progress_->label()), uiText(UiText::ProgressInitialLabel));
  EXPECT_EQ(positionOf(progress_->overallBar()), 0);
  EXPECT_EQ(positionOf(progress_->fileBar()), 0);
}

TEST_F(ProgressWindowTest, AnotherThreadWritesWhileThisOneServesMessages) {
  progress_->open();
  std::atomic<bool> done{false};
  std::thread scan([&] {
    progress_->setLabel("scan label");
    progress_->setOverall(37);
    progress_->setFile(64);
    // A scan may also write to the handles directly.
    SendMessageA(progress_->fileBar(), PBM_SETPOS, 65, 0);
    // Set last, so once the pump sees it, every write above has been completed.
    done = true;
  });
  // SendMessageA to a window of another thread returns only when that thread handles the message.
  // Joining without pumping first would leave the two threads waiting for each other.
  const bool finished = testing::pumpUntil([&] { return done.load(); });
  // The join comes before the assertion, because a failed ASSERT_TRUE returns from the test and
  // destroying a thread that is still joinable ends the whole program.
  scan.join();
  ASSERT_TRUE(finished);
  EXPECT_EQ(windowText(progress_->label()), "scan label");
  EXPECT_EQ(positionOf(progress_->overallBar()), 37);
  // The direct message came after setFile(64), so the later 65 must be the one that stays.
  EXPECT_EQ(positionOf(progress_->fileBar()), 65);
}

TEST_F(ProgressWindowTest, PositionsOutsideTheRangeShowEmptyOrFull) {
  struct Case {
    int percent;
    int shown;
  };
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
  // negating that literal would not give an int either.
  for (const Case& c : {Case{-1, 0}, Case{-2147483647 - 1, 0}, Case{0, 0}, Case{100, 100},
                        Case{101, 100}, Case{2147483647, 100}}) {
    progress_->setOverall(c.percent);
    progress_->setFile(c.percent);
    EXPECT_EQ(positionOf(progress_->overallBar()), c.shown) << c.percent;
    EXPECT_EQ(positionOf(progress_->fileBar()), c.shown) << c.percent;
    // As a WPARAM, -1 turns into a huge unsigned number, yet the bar must still show 0 and not
    // 100.
    SendMessageA(progress_->overallBar(), PBM_SETPOS, static_cast<WPARAM>(c.percent), 0);
    EXPECT_EQ(positionOf(progress_->overallBar()), c.shown) << "sent directly: " << c.percent;
  }
}

TEST_F(ProgressWindowTest, WritesAfterCloseAreHarmless) {
  progress_->open();
  progress_->close();
  std::atomic<bool> done{false};
  std::thread late([&] {
    progress_->setLabel("late");
    progress_->setOverall(10);
    done = true;
  });
  // The window is hidden but still belongs to this thread, so it needs messages served here just
  // as an open one does.
  const bool finished = testing::pumpUntil([&] { return done.load(); });
  late.join();
  ASSERT_TRUE(finished);
  EXPECT_FALSE(progress_->isOpen()) << "a write does not show the window again";
  // The write still takes effect on the hidden bar; it is not dropped.
  EXPECT_EQ(positionOf(progress_->overallBar()), 10);
}

TEST_F(ProgressWindowTest, EscClosesIt) {
  int userCloses = 0;
  // Counts the closes that come from the user: 1 after the Esc sent to the window, 2 after
  // handleEscape, 3 after WM_CLOSE.
  progress_->setUserCloseHandler([&] { ++userCloses; });
  progress_->open();
  // Delivered to the window: its procedure hides it.
  SendMessageA(progress_->window(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  EXPECT_FALSE(progress_->isOpen());
  EXPECT_EQ(userCloses, 1);

  // Seen by a message loop first, aimed at the window or one of its controls.
  progress_->open();
  MSG other{progress_->label(), WM_KEYDOWN, 'A', 0, 0, {}};
  // False tells the message loop that the message was not used up, so other keys can go on to
  // their control.
  EXPECT_FALSE(progress_->handleEscape(other));
  MSG escape{progress_->label(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(progress_->handleEscape(escape));
  EXPECT_FALSE(progress_->isOpen());
  // With the window hidden, the same Esc is not claimed and the handler does not run again, so the
  // count stays at 2.
  EXPECT_FALSE(progress_->handleEscape(escape)) << "closed already";
  EXPECT_EQ(userCloses, 2);

  progress_->open();
  SendMessageA(progress_->window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(progress_->isOpen());
  EXPECT_TRUE(IsWindow(progress_->window())) << "a close request only hides it";
  progress_->close();
  EXPECT_EQ(userCloses, 3) << "close() is not the user's";
}

TEST_F(ProgressWindowTest, EveryPointOfTheSurfaceDragsTheWindow) {
  progress_->open();
  const RECT outer = outerRect(progress_->window());
  // WM_NCHITTEST carries screen coordinates, packed into the two halves of the LPARAM, so the
  // points here are never converted to client ones.
  auto hitAt = [](HWND window, POINT screen) {
    return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  };
  // A corner of the bare surface, the label and the bars: the window takes each as its
  // title bar; the controls let the hit through to it.
  const POINT bare{outer.left + 2, outer.bottom - 3};
  // The point lies 2 from the left and, at a height of 120, 117 from the top; the controls begin
  // at 8 and end at 104, so none of them covers it.
  EXPECT_EQ(hitAt(progress_->window(), bare), HTCAPTION);
  for (HWND control : {progress_->label(), progress_->overallBar(), progress_->fileBar()}) {
    const RECT place = outerRect(control);
    const POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    // HTTRANSPARENT makes Windows ask the window underneath on the same thread, and its HTCAPTION
    // answer is what starts the drag. Both answers are needed for a control to act as a handle.
    EXPECT_EQ(hitAt(control, middle), HTTRANSPARENT);
    EXPECT_EQ(hitAt(progress_->window(), middle), HTCAPTION);
  }
}

}  // namespace
}  // namespace tessvar::win32
