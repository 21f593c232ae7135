#include "app/win32/win32_message_boxes.h"

#include <gtest/gtest.h>

#include <thread>

#include "app_win32/box_watcher.h"
#include "base/fault_report.h"
#include "base/ui_text.h"

namespace tessvar::win32 {
namespace {

using testing::BoxWatcher;

TEST(Win32MessageBoxesTest, ABoxShowsItsTextAndTitleAndWaitsForOk) {
  Win32MessageBoxes boxes;
  BoxWatcher watcher;
  showMessageBox(boxes, uiText(UiText::NoData), kBoxIconInformation, uiText(UiText::TitleHint));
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
  const std::int32_t answer = boxes.showTimedBox(uiText(UiText::NoRowSelected), kBoxIconInformation,
                                                 uiText(UiText::TitleHint), BoxOwner::None, 60000);
  const auto seen = watcher.result();
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.text, uiText(UiText::NoRowSelected));
  EXPECT_EQ(answer == IDOK - 1 || answer == 32000 - 1, true) << answer;
}

TEST(Win32MessageBoxesTest, TheFaultReportIsARealBoxOnAnyThread) {
  Win32MessageBoxes boxes;
  BoxWatcher watcher;
  bool shown = false;
  std::thread([&] { shown = reportRuntimeError(boxes, 4, "m\r\n"); }).join();
  const auto seen = watcher.result();
  EXPECT_TRUE(shown);
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.title, uiText(UiText::ReportTitle));
  EXPECT_EQ(seen.text, buildRuntimeErrorReport(4, "m\r\n"));
}

}  // namespace
}  // namespace tessvar::win32
