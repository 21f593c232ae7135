/*
 * Covers what follows a fault, from its text to the end of the process. The report tests build a
 * fault text, pass it through the report builder and compare the result, once by way of a
 * recording box. The rest are death tests, because a fault or an exit ends the process: each runs
 * its statement in a child process and checks the exit status and stderr.
 */
#include "base/fault.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "base/exit.h"
#include "base/fault_report.h"
#include "base/ui_text.h"
#include "support/box_style_text.h"
#include "support/fault_capture.h"

namespace tessvar {
namespace {

const std::string kPhrase = uiText(UiText::FaultPositionPhrase);

TEST(RuntimeErrorReportTest, ReportTextToTheByte) {
  const Text fault = buildFaultText(uiText(UiText::FaultIndexBelowOne), 67174922, 111);
  EXPECT_EQ(fault, uiText(UiText::FaultIndexBelowOne) + "\r\n" + kPhrase + " 67174922, 111\r\n");
  // The phrase gives way to "ErrorPos :" and two spaces; the fault text's own space before
  // 67174922 makes the third. The line break before the support text also comes from the fault
  // text.
  EXPECT_EQ(buildRuntimeErrorReport(4, fault),
            "ErrorCode:  4\r\nErrorNote:  " + uiText(UiText::FaultIndexBelowOne) +
                "\r\nErrorPos :   67174922, 111\r\n" + uiText(UiText::ReportSupport) +
                supportAddress());
}

TEST(RuntimeErrorReportTest, EveryOccurrenceOfThePhraseIsReplaced) {
  EXPECT_EQ(buildRuntimeErrorReport(0, kPhrase + "x" + kPhrase),
            "ErrorCode:  0\r\nErrorNote:  ErrorPos :  xErrorPos :  " +
                uiText(UiText::ReportSupport) + supportAddress());
}

TEST(RuntimeErrorReportTest, EmptyMessageKeepsTheNoteLine) {
  const Text report = buildRuntimeErrorReport(1, buildFaultText("", 1, 2));
  EXPECT_NE(report.find("\r\nErrorNote:  \r\nErrorPos :   1, 2\r\n"), Text::npos) << report;
}

struct RecordingBoxes : MessageBoxes {
  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner) override {
    shown = title + "|" + boxStyleText(style) + "|" + text;
  }
  std::int32_t showTimedBox(const Text&, BoxStyle, const Text&, BoxOwner, std::int32_t) override {
    return 0;
  }
  // Holds the last box only, as title, style and text joined by bars; timed boxes are not
  // recorded.
  std::string shown;
};

TEST(RuntimeErrorReportTest, ShownAsAnErrorBoxWithItsTitle) {
  RecordingBoxes boxes;
  EXPECT_TRUE(reportRuntimeError(boxes, 4, "x"));
  EXPECT_EQ(boxes.shown,
            uiText(UiText::ReportTitle) + "|error task|" + buildRuntimeErrorReport(4, "x"));
}

void cleanupOnce() { std::fputs("cleanup\n", stderr); }

TEST(FaultRoadDeathTest, HandlerThenCleanupsOnceThenStatusMinusOne) {
  // The cleanup is registered twice but must print once. The anchored pattern also leaves no room
  // for other output once the handler has returned true.
  EXPECT_EXIT(
      {
        registerExitCleanup(cleanupOnce);
        registerExitCleanup(cleanupOnce);
        setFaultHandler([](std::int32_t code, const Text&) {
          std::fprintf(stderr, "handler %d\n", static_cast<int>(code));
          return true;
        });
        raiseFault(kFaultIndexBelowOne, "m");
      },
      ::testing::ExitedWithCode(testing::kStatusMinusOne), "^handler 4\ncleanup\n$");
}

// On Windows the plain box is a real message box: the window tests read and dismiss it there.
#ifndef _WIN32
TEST(FaultRoadDeathTest, FaultInsideTheHandlerGetsThePlainBox) {
  // The outer fault has code 4 and the inner one code 1. The inner must go to the plain box, since
  // calling this handler again would raise it without end.
  EXPECT_EXIT(
      {
        setFaultHandler(
            [](std::int32_t, const Text&) -> bool { raiseFault(kFaultIndexAboveRange, "inner"); });
        raiseFault(kFaultIndexBelowOne, "outer");
      },
      ::testing::ExitedWithCode(testing::kStatusMinusOne), "fault 1: inner");
}

TEST(FaultRoadDeathTest, NoHandlerGivesThePlainBox) {
  EXPECT_EXIT(
      {
        setFaultHandler(nullptr);
        raiseFault(kFaultPlatform, "window");
      },
      ::testing::ExitedWithCode(testing::kStatusMinusOne), "fault 0: window");
}
#endif

TEST(ExitProgramDeathTest, EndsFromAWorkerWhileAnotherThreadRuns) {
  EXPECT_EXIT(
      {
        registerExitCleanup(cleanupOnce);
        std::thread busy([] {
          // Never returns, so the exit must not wait for this thread.
          for (;;) std::this_thread::yield();
        });
        busy.detach();
        std::thread([] { exitProgram(3); }).join();
      },
      ::testing::ExitedWithCode(3), "^cleanup\n$");
}

}  // namespace
}  // namespace tessvar
