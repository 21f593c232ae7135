// Scan cases that need POSIX file kinds: FIFOs, broken links, files that cannot be opened.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ui_text.h"
#include "scan/scan_job.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::RecordingHost;
using testing::TempDir;
using V = std::vector<std::string>;

// Ends each path with a line end, the last one too, so {a, b} becomes "a\r\nb\r\n" and no paths
// give an empty string.
std::string list(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += path + "\r\n";
  return text;
}

TEST(ScanJobTest, PathsThatAreNotRegularFilesAddNoRowAndNoMessage) {
  TempDir dir;
  const std::string file = dir.writeFile("f", "x");
  // No one opens the other end of this FIFO, so a scan that opened it for a plain blocking read
  // would hang here instead of failing.
  const std::string fifo = dir.pathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = dir.pathOf("broken");
  // The link itself is created although its target does not exist; only following it fails.
  std::filesystem::create_symlink(dir.pathOf("nowhere"), link);
  RecordingHost recorder;
  ScanHost host = recorder.host();
  // The leading and doubled line ends put empty entries in the list. The regular file comes last,
  // so its single row also proves that the scan got past everything before it.
  const std::string pathList = "\r\n" + dir.pathOf("missing") + "\r\n\r\n" + fifo + "\r\n" + link +
                               "\r\n" + dir.path().string() + "\r\n" + file + "\r\n";
  const ScanSummary summary = runScanJobOnPaths(splitText(pathList, kLineEnd), host);
  EXPECT_TRUE(summary.completed);
  EXPECT_EQ(recorder.table.rowCount(), 1);
  EXPECT_TRUE(recorder.eventsStartingWith("box").empty());
}

// A regular file that this process cannot open: a mode-000 file, or for root a write-only
// kernel setting.
std::string unopenableFile(const TempDir& dir) {
  // Root may read a file whatever its mode, so clearing the permission bits only works for other
  // users.
  if (geteuid() != 0) {
    const std::string path = dir.writeFile("locked", "secret");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    return path;
  }
  const std::string path = "/proc/sys/vm/drop_caches";
  // An empty result means that even root can read the setting or that it is absent, and the caller
  // then skips its test.
  return access(path.c_str(), R_OK) != 0 ? path : std::string();
}

TEST(ScanJobTest, FileThatCannotBeOpenedEndsTheJobWithOneBox) {
  TempDir dir;
  const std::string locked = unopenableFile(dir);
  if (locked.empty()) GTEST_SKIP() << "no unopenable file on this machine";
  const std::string a = dir.writeFile("a", "1");
  const std::string b = dir.writeFile("b", "2");
  const std::string d = dir.writeFile("d", "4");
  const std::string e = dir.writeFile("e", "5");
  RecordingHost recorder;
  ScanHost host = recorder.host();
  const ScanSummary summary =
      runScanJobOnPaths(splitText(list({a, b, locked, d, e}), kLineEnd), host);
  EXPECT_FALSE(summary.completed);
  // Rows for a, b and the locked file: the last has its path in column 6 but empty digest cells,
  // and d and e never get a row.
  ASSERT_EQ(recorder.table.rowCount(), 3);
  EXPECT_EQ(recorder.table.cellText(2, 6), locked);
  EXPECT_EQ(recorder.table.cellText(2, 1), "");
  EXPECT_EQ(recorder.table.cellText(2, 2), "");
  const std::string failure =
      uiText(UiText::OpenFailedPrefix) + locked + uiText(UiText::OpenFailedSuffix);
  // Comparing the whole list of box events also checks that there is exactly one.
  EXPECT_EQ(recorder.eventsStartingWith("box"),
            V{"box " + uiText(UiText::TitleInfo) + " no-icon task " + failure});
  // The last five events pin the order of the ending: the box comes first, and the status is set
  // after the closing steps.
  const V tail(recorder.events.end() - 5, recorder.events.end());
  // The status also says how many dropped paths were never scanned.
  const std::string status =
      failure + uiText(UiText::NotScannedPrefix) + "2" + uiText(UiText::NotScannedSuffix);
  EXPECT_EQ(tail, (V{"box " + uiText(UiText::TitleInfo) + " no-icon task " + failure, "rebuild",
                     "text", "close", "status " + status}));
}

}  // namespace
}  // namespace tessvar
