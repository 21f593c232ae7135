/*
 * Runs the scan job over small temporary files and checks what it tells its host. A RecordingHost
 * supplies the digest and case settings, logs the job's requests as lines of text in the order
 * they arrive, and keeps the resulting table. The tests set its flags, obtain a ScanHost from it,
 * pass that to runScanJobOnPaths, then compare either the event log, where order counts, or the
 * final cells. Known digests of tiny inputs serve as expected values.
 */
#include "scan/scan_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ui_text.h"
#include "scan/file_facts.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::RecordingHost;
using testing::TempDir;
using V = std::vector<std::string>;

const std::string kMd5Label = uiText(UiText::ScanningMd5);
const std::string kSha1Label = uiText(UiText::ScanningSha1);
const std::string kSha256Label = uiText(UiText::ScanningSha256);

// Ends every path, the last included, with a line end. The job's path count must not grow from
// that final one: four listed paths give steps of 25 percent, not 20.
std::string list(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += path + "\r\n";
  return text;
}

TEST(ScanJobTest, OneFileGivesTheWholeSequenceOfRequests) {
  TempDir dir;
  const std::string path = dir.writeFile("abc.txt", "abc");
  RecordingHost recorder;
  ScanHost host = recorder.host();
  const ScanSummary summary = runScanJobOnPaths(splitText(path, kLineEnd), host);
  EXPECT_TRUE(summary.completed);
  const std::string time = formatModifiedTime(queryModifiedTime(path));
  // Columns as used here: 0 name, 1 MD5, 2 SHA-1, 3 size, 4 modified time, 5 version, 6 full path,
  // 7 SHA-256. The row is appended and its plain facts written before the first label, so it shows
  // while hashing is still to come. MD5 and SHA-1 are on and SHA-256 off unless a test changes
  // them.
  const V expected = {
      "overall 100",
      "append 0",
      "cell 0 0 abc.txt",
      "cell 0 1 ",
      "cell 0 3 3",
      "cell 0 4 " + time,
      "cell 0 6 " + path,
      "label " + kMd5Label + path,
      "status " + kMd5Label + path,
      "cell 0 5 ",
      "file 104857600",  // one 3 MiB chunk over 3 bytes: a full bar
      "file 0",
      "cell 0 1 900150983CD24FB0D6963F7D28E17F72",
      "label " + kSha1Label + path,
      "status " + kSha1Label + path,
      "file 100",
      "cell 0 2 A9993E364706816ABA3E25717850C26C9CD0D89D",
      "rebuild",
      "text",
      "close",
      "status " + uiText(UiText::ScanDone),
  };
  EXPECT_EQ(recorder.events, expected);
}

TEST(ScanJobTest, Sha256PassFollowsTheSha1PassLikeIt) {
  TempDir dir;
  const std::string path = dir.writeFile("abc.txt", "abc");
  RecordingHost recorder;
  recorder.sha256 = true;
  ScanHost host = recorder.host();
  EXPECT_TRUE(runScanJobOnPaths(splitText(path, kLineEnd), host).completed);
  const V tail = {
      "label " + kSha1Label + path,
      "status " + kSha1Label + path,
      "file 100",
      "cell 0 2 A9993E364706816ABA3E25717850C26C9CD0D89D",
      "label " + kSha256Label + path,
      "status " + kSha256Label + path,
      "file 100",
      "cell 0 7 BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD",
      "rebuild",
  };
  // The search starts the comparison at the SHA-1 label, so the MD5 part, already covered by the
  // whole-sequence test, isn't repeated here.
  const auto from = std::find(recorder.events.begin(), recorder.events.end(), tail.front());
  ASSERT_NE(from, recorder.events.end());
  // The length is capped at what was recorded after the match, so a log that stops early fails
  // with a readable difference instead of reading past its end.
  EXPECT_EQ(V(from, from + static_cast<std::ptrdiff_t>(
                               std::min<std::size_t>(tail.size(), recorder.events.end() - from))),
            tail);
}

TEST(ScanJobTest, Sha256AloneShowsTheMd5LabelThenItsOwnAndFollowsTheCase) {
  TempDir dir;
  const std::string empty = dir.writeFile("empty", "");
  const std::string abc = dir.writeFile("abc", "abc");
  RecordingHost recorder;
  recorder.md5 = recorder.sha1 = false;
  recorder.sha256 = recorder.lowercase = true;
  ScanHost host = recorder.host();
  runScanJobOnPaths(splitText(list({empty, abc}), kLineEnd), host);
  // The MD5 label appears even with MD5 off; the label of a later digest appears only when that
  // digest is on.
  EXPECT_EQ(recorder.eventsStartingWith("status"),
            (V{"status " + kMd5Label + empty, "status " + kSha256Label + empty,
               "status " + kMd5Label + abc, "status " + kSha256Label + abc,
               "status " + uiText(UiText::ScanDone)}));
  // The empty file moves no bar; the SHA-256 of the empty message.
  EXPECT_EQ(recorder.eventsStartingWith("file"), V{"file 100"});
  EXPECT_EQ(recorder.table.cellText(0, 7),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(recorder.table.cellText(1, 7),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The version in column 5 goes with the MD5 pass, so it stays empty here along with the two
  // digests.
  for (int column : {1, 2, 5}) EXPECT_EQ(recorder.table.cellText(1, column), "");
}

TEST(ScanJobTest, OverallBarCountsSkippedPathsToo) {
  TempDir dir;
  const std::string a = dir.writeFile("a", "1");
  const std::string c = dir.writeFile("c", "3");
  const std::string d = dir.writeFile("d", "4");
  RecordingHost recorder;
  ScanHost host = recorder.host();
  runScanJobOnPaths(splitText(list({a, dir.path().string(), c, d}), kLineEnd), host);
  // The folder is second of four and gets no row and no bar event, hence no 50. It still counts in
  // both position and total, so c, the third path, reports 75 while taking row 1.
  EXPECT_EQ(recorder.eventsStartingWith("overall"), (V{"overall 25", "overall 75", "overall 100"}));
  ASSERT_EQ(recorder.table.rowCount(), 3);
  EXPECT_EQ(recorder.table.cellText(1, 6), c);
}

TEST(ScanJobTest, OverallBarTruncatesInDoublePrecision) {
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 1; i <= 100; ++i) paths.push_back(dir.pathOf("missing" + std::to_string(i)));
  // Index 28 is the 29th path, and so on. The other 97 paths don't exist: they bring the total to
  // 100 without sending events of their own.
  paths[28] = dir.writeFile("at29", "x");
  paths[56] = dir.writeFile("at57", "x");
  paths[57] = dir.writeFile("at58", "x");
  RecordingHost recorder;
  recorder.md5 = recorder.sha1 = false;
  ScanHost host = recorder.host();
  runScanJobOnPaths(splitText(list(paths), kLineEnd), host);
  // In doubles, 29 / 100 * 100 is 28.999999999999996, which truncates to 28; 57 and 58 likewise
  // fall to 56 and 57. Integer arithmetic, rounding, or multiplying before dividing would give 29,
  // 57 and 58.
  EXPECT_EQ(recorder.eventsStartingWith("overall"), (V{"overall 28", "overall 56", "overall 57"}));
}

TEST(ScanJobTest, NeitherDigestStillGivesRowsAndTheMd5Label) {
  TempDir dir;
  const std::string path = dir.writeFile("f.bin", "data");
  RecordingHost recorder;
  recorder.md5 = recorder.sha1 = false;
  ScanHost host = recorder.host();
  runScanJobOnPaths(splitText(path, kLineEnd), host);
  ASSERT_EQ(recorder.table.rowCount(), 1);
  for (int column : {1, 2, 5}) EXPECT_EQ(recorder.table.cellText(0, column), "");
  EXPECT_EQ(recorder.table.cellText(0, 0), "f.bin");
  EXPECT_EQ(recorder.table.cellText(0, 3), "4");
  EXPECT_EQ(recorder.eventsStartingWith("label"), V{"label " + kMd5Label + path});
  EXPECT_EQ(recorder.events.back(), "status " + uiText(UiText::ScanDone));
}

TEST(ScanJobTest, OnlySha1LeavesTheVersionEmptyAndShowsBothLabels) {
  TempDir dir;
  const std::string path = dir.writeFile("f", "abc");
  RecordingHost recorder;
  recorder.md5 = false;
  recorder.lowercase = true;
  ScanHost host = recorder.host();
  runScanJobOnPaths(splitText(path, kLineEnd), host);
  EXPECT_EQ(recorder.eventsStartingWith("status"),
            (V{"status " + kMd5Label + path, "status " + kSha1Label + path,
               "status " + uiText(UiText::ScanDone)}));
  EXPECT_EQ(recorder.table.cellText(0, 1), "");
  EXPECT_EQ(recorder.table.cellText(0, 2), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // The version cell is not written at all, as opposed to being written with empty text as in the
  // whole-sequence test.
  EXPECT_TRUE(recorder.eventsStartingWith("cell 0 5").empty());
}

TEST(ScanJobTest, ChunkCounterStartsAgainForEveryFile) {
  TempDir dir;
  // One byte over two chunks forces a third, nearly empty chunk.
  const std::string big(2 * kMd5ChunkSize + 1, 'z');
  const std::string first = dir.writeFile("one", big);
  const std::string second = dir.writeFile("two", big);
  RecordingHost recorder;
  recorder.sha1 = false;
  ScanHost host = recorder.host();
  runScanJobOnPaths(splitText(list({first, second}), kLineEnd), host);
  // The bar counts whole chunks against the real size, so chunk 1 gives just under 50, chunk 2
  // just under 100 and chunk 3 just under 150, all truncated; then it is reset to 0. A counter
  // carried over from the first file would start the second at 199.
  EXPECT_EQ(recorder.eventsStartingWith("file"), (V{"file 49", "file 99", "file 149", "file 0",
                                                    "file 49", "file 99", "file 149", "file 0"}));
}

TEST(ScanJobTest, EmptyFileGetsTheEmptyMessageDigestAndAnUnmovedBar) {
  TempDir dir;
  const std::string path = dir.writeFile("empty", "");
  RecordingHost recorder;
  recorder.sha1 = false;
  recorder.lowercase = true;
  ScanHost host = recorder.host();
  runScanJobOnPaths(splitText(path, kLineEnd), host);
  // No chunk is read, so the only event is the reset that ends the MD5 pass. With MD5 off, an
  // empty file sends not even that.
  EXPECT_EQ(recorder.eventsStartingWith("file"), V{"file 0"});
  EXPECT_EQ(recorder.table.cellText(0, 1), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(ScanJobTest, NoPathsStillEndsTheJob) {
  RecordingHost recorder;
  ScanHost host = recorder.host();
  const ScanSummary summary = runScanJobOnPaths(splitText("", kLineEnd), host);
  EXPECT_TRUE(summary.completed);
  // With no path there is no row and no overall bar, but the closing requests still arrive in
  // their usual order.
  EXPECT_EQ(recorder.events, (V{"rebuild", "text", "close", "status " + uiText(UiText::ScanDone)}));
}

TEST(ScanJobTest, WritesFollowTheirRowThroughAClear) {
  TempDir dir;
  const std::string a = dir.writeFile("a", "1");
  const std::string b = dir.writeFile("b", "2");
  // Clears the table when the first file's MD5 label appears, as a user might mid-scan.
  struct ClearingHost : RecordingHost {
    void setProgressLabel(const Text& text) override {
      RecordingHost::setProgressLabel(text);
      // Clears once only: labels come again for SHA-1 and for the second file, and clearing then
      // would remove b's row as well.
      if (!cleared) {
        cleared = true;
        table.clearRows();
      }
    }
    bool cleared = false;
  } recorder;
  ScanHost host = recorder.host();
  runScanJobOnPaths(splitText(list({a, b}), kLineEnd), host);
  // The row of a is gone and its remaining writes must not bring it back or land in another row.
  // b, though second in the list, now sits at row 0, and its digest has to be written there.
  ASSERT_EQ(recorder.table.rowCount(), 1);
  EXPECT_EQ(recorder.table.cellText(0, 6), b);
  EXPECT_EQ(recorder.table.cellText(0, 1), "C81E728D9D4C2F636F067F89CC14862C");
}

}  // namespace
}  // namespace tessvar
