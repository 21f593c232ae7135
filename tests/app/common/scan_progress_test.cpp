// The progress figures of the status bar's second part: the texts, and a meter that follows a
// scan's requests on a clock the test steps.

#include "app/common/scan_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_convert.h"

namespace tessvar {
namespace {

TEST(ScanProgressTextTest, SaysCountSpeedAndTimeLeftOnceThereIsSomethingToGoBy) {
  struct Case {
    ScanProgressFigures figures;
    const char* text;
  };
  const Case cases[] = {
      {{0, 2000, 0, 0.0, false}, "已完成 0/2000 个文件"},
      {{0, 2000, 0, 0.5, false}, "已完成 0/2000 个文件"},
      {{120, 2000, 0, 1.0, false}, "已完成 120/2000 个文件，剩余约 0:16"},
      {{120, 2000, 47500000, 1.0, false}, "已完成 120/2000 个文件，45.3 MB/s，剩余约 0:16"},
      {{1, 3601, 1048576, 1.0, false}, "已完成 1/3601 个文件，1.0 MB/s，剩余约 1:00:00"},
      {{2000, 2000, 47500000 * 44LL, 44.0, true}, "已完成 2000/2000 个文件，45.3 MB/s，用时 0:44"},
      {{0, 0, 0, 0.0, true}, "已完成 0/0 个文件，用时 0:00"},
  };
  // The texts are in the system code page (GBK on a Chinese Windows).
  for (const Case& c : cases)
    EXPECT_EQ(scanProgressText(c.figures), utf8ToSystemText(c.text)) << c.text;
}

class ScanProgressMeterTest : public ::testing::Test {
 protected:
  ScanProgressMeter meter(std::int32_t total) {
    return ScanProgressMeter(
        total, [this](const Text& text) { shown.push_back(text); }, [this] { return now; });
  }
  void step(int ms) { now += std::chrono::milliseconds(ms); }

  ScanProgressMeter::Clock::time_point now{};
  std::vector<Text> shown;
};

TEST_F(ScanProgressMeterTest, TellsAtTheStartAtMostEveryIntervalAndAtTheEnd) {
  ScanProgressMeter m = meter(4);
  ASSERT_EQ(shown, std::vector<Text>{utf8ToSystemText("已完成 0/4 个文件")});
  m.rowAdded();
  m.sizeCell("1048576");
  step(100);
  m.fileProgress(50);  // too soon: nothing new
  EXPECT_EQ(shown.size(), 1u);
  step(150);
  m.fileProgress(50);  // 250 ms in, half of the first file read, none done
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.back(), utf8ToSystemText("已完成 0/4 个文件，2.0 MB/s"));
  m.pathSkipped();  // a folder
  m.rowAdded();     // the first file is done
  m.sizeCell("not a number");
  step(250);
  m.fileProgress(0);
  ASSERT_EQ(shown.size(), 3u);
  // Two of four paths done (the first file and the folder) in half a second.
  EXPECT_EQ(shown.back(), utf8ToSystemText("已完成 2/4 个文件，2.0 MB/s，剩余约 0:01"));
  m.rowAdded();
  m.sizeCell("1048576");
  step(500);
  m.finished();
  EXPECT_EQ(shown.back(), utf8ToSystemText("已完成 4/4 个文件，2.0 MB/s，用时 0:01"));
}

}  // namespace
}  // namespace tessvar
