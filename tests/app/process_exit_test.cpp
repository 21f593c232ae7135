// How the whole program ends, in a child process: the close box and Esc with 0, also during a
// scan, and a fault on either thread with -1 after its report box.

#include <string>

#include "app/qt/qtext.h"
#include "base/fault.h"
#include "base/fault_report.h"
#include "base/ui_text.h"
#include "child_modes.h"
#include "qt_test_support.h"

namespace tessvar::testing {
namespace {

TEST(ProcessExitTest, ClosingTheMainWindowEndsWithZeroAndNoBox) {
  for (const char* mode : {"close", "escape", "close-during-scan"}) {
    std::string output;
    EXPECT_EQ(runChild(mode, &output), 0) << mode;
    EXPECT_EQ(output.find("BOX"), std::string::npos) << mode << ": " << output;
  }
}

TEST(ProcessExitTest, AFaultOnEitherThreadShowsTheReportAndEndsWithMinusOne) {
  const std::pair<const char*, std::int32_t> cases[] = {{"fault-worker", kFaultIndexAboveRange},
                                                        {"fault-gui", kFaultIndexBelowOne}};
  for (const auto& [mode, code] : cases) {
    std::string output;
    EXPECT_EQ(runChild(mode, &output), 255) << mode;  // -1 as the system reports it
    const std::string box = "BOX " + uiText(UiText::ReportTitle) + "|" +
                            uiText(UiText::ReportErrorCode) + std::to_string(code);
    EXPECT_NE(output.find(box), std::string::npos) << mode << ": " << output;
    EXPECT_NE(output.find(supportAddress()), std::string::npos) << mode;
  }
}

}  // namespace
}  // namespace tessvar::testing
