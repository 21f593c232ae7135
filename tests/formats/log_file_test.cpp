/*
 * Saves result tables as log files in a temporary folder and checks the bytes written, the file
 * name and the message box recorded by the host. The name comes from a fixed time passed in by the
 * test, so the path is known beforehand. Saving from the window requires a selection but then
 * writes every row, while the command line's call needs none. The failure cases check that one
 * error box appears, and that a log cut short is not left behind.
 */
#include "formats/log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "base/ui_text.h"
#include "formats/row_layouts.h"
#include "scan/file_facts.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::RecordingHost;
using testing::TempDir;

// Months in std::tm count from 0, so April is stored as 3. The year is fixed because it does not
// appear in the stamp.
std::tm at(int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Binary mode keeps CR LF as it is on disk; text mode on Windows would drop the CR and the
// comparisons would fail.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// A cell names its own place, such as r1c2 for row 1, column 2, so a check can tell from the text
// which column reached the log.
void addRows(MemoryResultTable& table, int count) {
  for (int i = 0; i < count; ++i) {
    const std::int32_t row = table.appendRow();
    for (std::int32_t column = 0; column < kResultColumnCount; ++column) {
      table.setCellText(row, column, "r" + std::to_string(i) + "c" + std::to_string(column));
    }
  }
}

// Builds the path the log should have for a stamp, from the same interface texts for the prefix
// and suffix, and joins it as bytes.
std::string logPath(const TempDir& dir, const std::string& stamp) {
  return dir.path().string() + std::string(pathSeparator()) + uiText(UiText::LogFilePrefix) +
         stamp + uiText(UiText::LogFileSuffix);
}

const std::string kInfoBox = " information task ";
const std::string kErrorBox = " error task ";

TEST(LogStampTest, UnpaddedMonthDayHourMinuteSecond) {
  // No field is padded: month 1 and day 3 give "13", and 9:05:07 gives "957". Different times can
  // therefore share a stamp.
  EXPECT_EQ(formatLogStamp(at(1, 3, 9, 5, 7)), "13_957");
  EXPECT_EQ(formatLogStamp(at(12, 25, 14, 30, 0)), "1225_14300");
  EXPECT_EQ(formatLogStamp(at(4, 7, 8, 9, 10)), "47_8910");
}

TEST(LogFileTest, EveryRowIsWrittenWhicheverRowIsSelected) {
  TempDir dir;
  RecordingHost host;
  addRows(host.table, 3);
  // Only the middle row is selected, so a log limited to the selection would lack rows 0 and 2.
  host.table.setSelection({1});
  saveResultsToLog(host.table, host, dir.path().string(), at(4, 7, 8, 9, 10));
  const std::string path = logPath(dir, "47_8910");
  // An extra CR LF follows the lines of each row, the last one too.
  const std::string expected = formatRowLines(host.table, 0) + "\r\n" +
                               formatRowLines(host.table, 1) + "\r\n" +
                               formatRowLines(host.table, 2) + "\r\n";
  EXPECT_EQ(readAll(path), expected);
  EXPECT_EQ(host.events.back(),
            "box " + uiText(UiText::TitleHint) + kInfoBox + uiText(UiText::LogSavedPrefix) + path);
  EXPECT_EQ(expected.find("c5"), std::string::npos) << "no version in the log";
}

TEST(LogFileTest, ARowWithASha256HasItsLineAfterTheSha1Line) {
  TempDir dir;
  RecordingHost host;
  addRows(host.table, 2);
  host.table.setCellText(1, 7, "r1c7");
  host.table.setSelection({0});
  saveResultsToLog(host.table, host, dir.path().string(), at(4, 7, 8, 9, 10));
  const std::string log = readAll(logPath(dir, "47_8910"));
  const std::string line = uiText(UiText::LabelSha256) + "r1c7\r\n";
  const std::size_t found = log.find(uiText(UiText::LabelSha1) + "r1c2\r\n" + line);
  EXPECT_NE(found, std::string::npos) << log;
  // If row 0 had a SHA256 line as well, the label would be found there first and the two positions
  // would differ.
  EXPECT_EQ(log.find(uiText(UiText::LabelSha256)), log.find(line)) << "one SHA256 line only";
}

TEST(LogFileTest, NoSelectionWritesNothing) {
  TempDir dir;
  RecordingHost host;
  addRows(host.table, 2);
  // With rows but no selection, the box says there is no data and no file is created.
  saveResultsToLog(host.table, host, dir.path().string(), at(4, 7, 8, 9, 10));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(host.events.back(),
            "box " + uiText(UiText::TitleHint) + kInfoBox + uiText(UiText::NoData));
}

TEST(LogFileTest, TheCommandLinesLogNeedsNoSelection) {
  TempDir dir;
  RecordingHost host;
  addRows(host.table, 2);
  writeResultsLog(host.table, host, dir.path().string(), at(4, 7, 8, 9, 10));
  EXPECT_EQ(readAll(logPath(dir, "47_8910")),
            formatRowLines(host.table, 0) + "\r\n" + formatRowLines(host.table, 1) + "\r\n");
  EXPECT_TRUE(host.table.selectedRows().empty()) << "the selection is left alone";
}

TEST(LogFileTest, ATakenNameIsNeverReplaced) {
  TempDir dir;
  RecordingHost host;
  addRows(host.table, 1);
  host.table.setSelection({0});
  // 12 January and 2 November at 1:02:03 read alike.
  saveResultsToLog(host.table, host, dir.path().string(), at(1, 12, 1, 2, 3));
  const std::string first = readAll(logPath(dir, "112_123"));
  // The changed cell makes the later logs differ from the first, so an overwritten file would
  // show.
  host.table.setCellText(0, 0, "changed");
  saveResultsToLog(host.table, host, dir.path().string(), at(11, 2, 1, 2, 3));
  // The third save under the same stamp finds both the plain name and the one ending in _2 taken,
  // and moves on to _3.
  saveResultsToLog(host.table, host, dir.path().string(), at(11, 2, 1, 2, 3));
  EXPECT_EQ(readAll(logPath(dir, "112_123")), first);
  EXPECT_NE(readAll(logPath(dir, "112_123_2")).find("changed"), std::string::npos);
  // Opened by its bytes: std::filesystem would not read a GBK name in the ANSI code page.
  EXPECT_TRUE(std::ifstream(logPath(dir, "112_123_3")).good());
}

TEST(LogFileTest, AFileThatCannotBeCreatedIsReportedAsAFailure) {
  TempDir dir;
  RecordingHost host;
  addRows(host.table, 1);
  host.table.setSelection({0});
  // The folder is never created, so opening the log in it must fail.
  const std::string missingDir = dir.pathOf("no-such-folder");
  saveResultsToLog(host.table, host, missingDir, at(4, 7, 8, 9, 10));
  const auto boxes = host.eventsStartingWith("box");
  ASSERT_EQ(boxes.size(), 1u) << "an error box and no success box";
  const std::string& box = boxes.front();
  const std::string expectedStart =
      "box " + uiText(UiText::TitleHint) + kErrorBox + uiText(UiText::LogSaveFailed) + missingDir;
  EXPECT_EQ(box.rfind(expectedStart, 0), 0u) << box;
  EXPECT_GT(box.size(), expectedStart.size() + 20) << "the system's reason follows the path";
}

#ifndef _WIN32
// A log cut short by a file-size limit is removed, and the box says so.
TEST(LogFileTest, ALogThatCannotBeWrittenWholeIsRemoved) {
  TempDir dir;
  RecordingHost host;
  addRows(host.table, 50);
  host.table.setSelection({0});
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // code under test can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered, since an unprivileged process could not raise the hard limit
  // again. Fifty rows need far more than 100 bytes.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = saveResultsToLog(host.table, host, dir.path().string(), at(4, 7, 8, 9, 10));
  // The limit applies to the whole process, so it is restored before any check can leave the test
  // early.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no part of the log is left";
  const auto boxes = host.eventsStartingWith("box");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes.front().find(uiText(UiText::LogPartRemoved)), std::string::npos) << boxes.front();
}
#endif

}  // namespace
}  // namespace tessvar
