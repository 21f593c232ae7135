/*
 * Opens real Win32 message boxes and checks what they showed, apart from a first test that
 * compares only the flags. A box call does not return until the box is answered, so a BoxWatcher
 * is made before the call and asked for its result afterwards. What it saw is compared with the
 * texts from uiText, and the seen flag is asserted first because the other fields mean nothing
 * without a box.
 */
#include "app/win32/win32_message_boxes.h"

#include <gtest/gtest.h>

#include <thread>

#include "app_win32/box_watcher.h"
#include "base/fault_report.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

using testing::BoxWatcher;

TEST(Win32MessageBoxesTest, EachStyleBecomesTheMessageBoxFlagsOfItsIconAndModality) {
  struct Case {
    BoxStyle style;
    UINT flags;
  };
  const Case cases[] = {
      {{BoxIcon::Information, BoxModality::Task}, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL},
      {{BoxIcon::Error, BoxModality::Task}, MB_OK | MB_ICONERROR | MB_TASKMODAL},
      {{BoxIcon::None, BoxModality::Task}, MB_OK | MB_TASKMODAL},
      {{BoxIcon::Information, BoxModality::Owner}, MB_OK | MB_ICONINFORMATION},
      {{BoxIcon::None, BoxModality::Owner}, MB_OK},
  };
  for (const Case& c : cases) {
    // MB_OK is 0, so the last case expects no bits at all and a stray icon or modality flag would
    // fail it.
    EXPECT_EQ(messageBoxFlags(c.style), c.flags) << c.flags;
  }
}

TEST(Win32MessageBoxesTest, ABoxShowsItsTextAndTitleAndWaitsForOk) {
  Win32MessageBoxes boxes;
  BoxWatcher watcher;
  showMessageBox(boxes, uiText(UiText::NoData), BoxIcon::Information, uiText(UiText::TitleHint));
  const auto seen = watcher.result();
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.title, uiText(UiText::TitleHint));
  EXPECT_EQ(seen.text, uiText(UiText::NoData));
  EXPECT_EQ(seen.owner, nullptr);
}

// Wine's MessageBoxTimeoutA ignores the time-out, so here the box is answered with OK and the
// answer comes back less one (32000 less one where the time ran out).
TEST(Win32MessageBoxesTest, TheTimedBoxIsBoundByNameAndAnswersLessOne) {
  Win32MessageBoxes boxes;
  BoxWatcher watcher;
  const std::int32_t answer =
      boxes.showTimedBox(uiText(UiText::NoRowSelected), BoxStyle{BoxIcon::Information},
                         uiText(UiText::TitleHint), BoxOwner::None, 60000);
  const auto seen = watcher.result();
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.text, uiText(UiText::NoRowSelected));
  // IDOK is 1, so an OK answer gives 0 and a time-out gives 31999; either one passes.
  EXPECT_EQ(answer == IDOK - 1 || answer == 32000 - 1, true) << answer;
}

TEST(Win32MessageBoxesTest, TheFaultReportIsARealBoxOnAnyThread) {
  Win32MessageBoxes boxes;
  BoxWatcher watcher;
  bool shown = false;
  // The box runs on the new thread while this one waits in join, so it cannot depend on messages
  // served here. The join also makes reading shown safe afterwards.
  std::thread([&] { shown = reportRuntimeError(boxes, 4, "m\r\n"); }).join();
  const auto seen = watcher.result();
  EXPECT_TRUE(shown);
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.title, uiText(UiText::ReportTitle));
  EXPECT_EQ(seen.text, buildRuntimeErrorReport(4, "m\r\n"));
}

// The confirmation after copying 2,000 rows lists them all; the box must still fit the work area
// with its OK button on it.
TEST(Win32MessageBoxesTest, ABoxTallerThanTheScreenKeepsItsButtonOnTheScreen) {
  Win32MessageBoxes boxes;
  BoxWatcher watcher;
  Text text = uiText(UiText::CopyDonePrefix) + "\r\n";
  for (int row = 0; row < 2000; ++row) text += "C:\\files\\row " + std::to_string(row) + ".txt\r\n";
  showMessageBox(boxes, text, BoxIcon::Information, uiText(UiText::TitleCopied));
  const auto seen = watcher.result();
  ASSERT_TRUE(seen.seen);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(seen.okButton.top, work.top);
  EXPECT_LE(seen.okButton.bottom, work.bottom) << "the OK button is below the screen";
  EXPECT_LE(seen.frame.bottom - seen.frame.top, work.bottom - work.top);
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test: the prefix and row 0 must survive.
  EXPECT_EQ(seen.text.rfind(uiText(UiText::CopyDonePrefix) + "\r\nC:\\files\\row 0.txt", 0), 0u);
  // The text must end with the cut marker, which shows that the rows dropped are those at the end
  // of the list.
  EXPECT_EQ(seen.text.substr(seen.text.size() - uiText(UiText::BoxTextCut).size()),
            uiText(UiText::BoxTextCut));
}

}  // namespace
}  // namespace tessvar::win32
