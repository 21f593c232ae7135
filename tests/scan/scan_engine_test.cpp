// The parallel scan shows exactly what a single reader would, in list order, and never a
// digest of bytes that were not the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/ui_text.h"
#include "results/sort.h"
#include "scan/file_hasher.h"
#include "scan/scan_job.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::RecordingHost;
using testing::TempDir;
using V = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr std::int64_t kMiB = 1024 * 1024;

std::string bytesOf(std::int64_t size, char seed) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(seed + i * 131 % 251);
  return bytes;
}

// Check boxes that change when the scan reaches a given file: status "正在检测MD5：" + path
// comes just before the MD5 box is read.
struct Toggle {
  std::string path;
  bool md5;
  bool sha1;
  bool sha256 = false;
};

class TogglingHost : public RecordingHost {
 public:
  void setStatusText(const Text& text) override {
    RecordingHost::setStatusText(text);
    for (const Toggle& toggle : toggles) {
      if (text == uiText(UiText::ScanningMd5) + toggle.path) {
        md5 = toggle.md5;
        sha1 = toggle.sha1;
        sha256 = toggle.sha256;
      }
    }
  }
  std::vector<Toggle> toggles;
};

struct Recorded {
  V events;
  ScanSummary summary;
  std::map<std::string, std::string> failures;  // path -> reason told
};

Recorded scanWith(std::int32_t workers, const std::vector<std::string>& paths,
                  const std::vector<Toggle>& toggles = {}, bool sha256 = false) {
  TogglingHost recorder;
  recorder.toggles = toggles;
  recorder.sha256 = sha256;
  Recorded out;
  ScanHost host = recorder.host();
  host.workers = workers;
  host.fileFailed = [&](const Text& path, const Text& reason) { out.failures[path] = reason; };
  out.summary = runScanJobOnPaths(TextList(paths), host);
  out.events = recorder.events;
  return out;
}

struct SequenceCase {
  const char* name;
  std::function<std::vector<std::string>(const TempDir&)> paths;
  std::function<std::vector<Toggle>(const std::vector<std::string>&)> toggles;
};

// Every case gives the same requests, in the same order, whatever the number of threads.
TEST(ScanEngineTest, RequestsAreTheSameWithOneThreadOrMany) {
  const std::vector<SequenceCase> cases = {
      {"mixed sizes, folders and missing paths",
       [](const TempDir& d) {
         return std::vector<std::string>{
             d.writeFile("empty", ""),
             d.writeFile("small", "abc"),
             d.path().string(),
             d.writeFile("one chunk", bytesOf(3 * kMiB, 1)),
             d.pathOf("missing"),
             d.writeFile("two chunks and a byte", bytesOf(6 * kMiB + 1, 2)),
             d.writeFile("big", bytesOf(40 * kMiB, 3)),
             d.writeFile("last", "z"),
         };
       },
       nullptr},
      {"check boxes toggled between files",
       [](const TempDir& d) {
         std::vector<std::string> paths;
         for (int i = 0; i < 6; ++i) {
           paths.push_back(
               d.writeFile("f" + std::to_string(i), bytesOf(1000 + i * 70000, char(i))));
         }
         return paths;
       },
       [](const std::vector<std::string>& p) {
         return std::vector<Toggle>{
             {p[1], false, true}, {p[2], true, false}, {p[3], false, false}, {p[4], true, true}};
       }},
      {"SHA-256 box toggled between files, on and off with the others",
       [](const TempDir& d) {
         std::vector<std::string> paths;
         for (int i = 0; i < 7; ++i) {
           paths.push_back(
               d.writeFile("g" + std::to_string(i), bytesOf(1000 + i * 70000, char(i))));
         }
         paths.push_back(d.writeFile("big", bytesOf(40 * kMiB, 7)));
         return paths;
       },
       [](const std::vector<std::string>& p) {
         return std::vector<Toggle>{{p[1], true, true, true},   {p[2], false, false, true},
                                    {p[3], true, false, false}, {p[4], false, true, true},
                                    {p[5], true, true, false},  {p[7], true, true, true}};
       }},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::vector<std::string> paths = c.paths(dir);
    const std::vector<Toggle> toggles = c.toggles ? c.toggles(paths) : std::vector<Toggle>{};
    const Recorded one = scanWith(1, paths, toggles);
    EXPECT_TRUE(one.summary.completed);
    for (std::int32_t workers : {2, 4}) {
      const Recorded many = scanWith(workers, paths, toggles);
      EXPECT_EQ(many.events, one.events) << workers << " threads";
    }
  }
}

TEST(ScanEngineTest, BoxTurnedOnAtItsTurnIsComputedThenAndOffIsNotShown) {
  TempDir dir;
  const std::vector<std::string> paths = {dir.writeFile("a", "abc"), dir.writeFile("b", "abc"),
                                          dir.writeFile("c", "abc")};
  // Off for the first file, so the threads reading ahead leave MD5 out; on again for the rest.
  const Recorded run = scanWith(2, paths, {{paths[0], false, false}, {paths[1], true, true}});
  const V md5Cells = {"cell 1 1 900150983CD24FB0D6963F7D28E17F72",
                      "cell 2 1 900150983CD24FB0D6963F7D28E17F72"};
  V seen;
  for (const std::string& event : run.events) {
    if (event.rfind("cell ", 0) == 0 && event.size() > 40 && event[7] == '1') seen.push_back(event);
  }
  EXPECT_EQ(seen, md5Cells);
  EXPECT_TRUE(run.failures.empty());
}

// The pool starts with SHA-256 off, as the box was at the start; turned on at the second file,
// the files read ahead without it are read again for it, and turned off, it is not shown.
TEST(ScanEngineTest, Sha256BoxTurnedOnAfterTheStartIsComputedThen) {
  TempDir dir;
  const std::vector<std::string> paths = {dir.writeFile("a", "abc"), dir.writeFile("b", "abc"),
                                          dir.writeFile("c", "abc"), dir.writeFile("d", "abc")};
  const Recorded run = scanWith(2, paths, {{paths[1], true, true, true}, {paths[3], true, true}});
  const std::string abc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  V seen;
  for (const std::string& event : run.events) {
    if (event.rfind("cell ", 0) == 0 && event.substr(6, 3) == " 7 ") seen.push_back(event);
  }
  EXPECT_EQ(seen, (V{"cell 1 7 " + abc, "cell 2 7 " + abc}));
  EXPECT_TRUE(run.failures.empty());
}

// A file the scan cannot open (it vanished after its facts were taken) stops the window's
// scan: no row after it, even though later files were already read.
TEST(ScanEngineTest, StopAtAnUnopenableFileShowsNothingAfterIt) {
  TempDir dir;
  std::vector<std::string> paths;
  for (const char* name : {"a", "b", "gone", "d", "e"}) paths.push_back(dir.writeFile(name, name));
  const std::string gone = paths[2];
  setReadHookForTests([&](const Text& path, std::int64_t bytes) {
    if (bytes < 0 && path == gone) fs::remove(gone);
    return true;
  });
  for (std::int32_t workers : {1, 3}) {
    SCOPED_TRACE(workers);
    TogglingHost recorder;
    ScanHost host = recorder.host();
    host.workers = workers;
    const ScanSummary summary = runScanJobOnPaths(TextList(paths), host);
    EXPECT_FALSE(summary.completed);
    EXPECT_EQ(summary.pathsNotScanned, 2);
    ASSERT_EQ(recorder.table.rowCount(), 3);
    EXPECT_EQ(recorder.eventsStartingWith("box").size(), 1u);
    const std::string status = uiText(UiText::OpenFailedPrefix) + gone +
                               uiText(UiText::OpenFailedSuffix) + uiText(UiText::NotScannedPrefix) +
                               "2" + uiText(UiText::NotScannedSuffix);
    EXPECT_EQ(recorder.events.back(), "status " + status);
    dir.writeFile("gone", "gone");
  }
  setReadHookForTests(nullptr);
}

TEST(ScanEngineTest, CommandLineRuleGoesOnAfterAnUnopenableFile) {
  TempDir dir;
  std::vector<std::string> paths;
  for (const char* name : {"a", "gone", "c"}) paths.push_back(dir.writeFile(name, name));
  setReadHookForTests([&](const Text& path, std::int64_t bytes) {
    if (bytes < 0 && path == paths[1]) fs::remove(path);
    return true;
  });
  TogglingHost recorder;
  ScanHost host = recorder.host();
  host.openFailure = OpenFailure::ReportAndGoOn;
  std::vector<std::string> told;
  host.fileFailed = [&](const Text& path, const Text&) { told.push_back(path); };
  const ScanSummary summary = runScanJobOnPaths(TextList(paths), host);
  setReadHookForTests(nullptr);
  EXPECT_TRUE(summary.completed);
  EXPECT_EQ(summary.filesFailed, 1);
  EXPECT_EQ(told, V{paths[1]});
  EXPECT_TRUE(recorder.eventsStartingWith("box").empty());
  ASSERT_EQ(recorder.table.rowCount(), 3);
  EXPECT_EQ(recorder.table.cellText(2, 1), "4A8A08F09D37B73795649038408B5F33");
}

// What a file does while it is read, after its first chunk.
struct ChangeCase {
  const char* name;
  bool beforeOpen;  // acts between the facts and the open rather than after the first chunk
  std::function<bool(const std::string& path)> act;  // false: the read fails
  const char* reason;
};

TEST(ScanEngineTest, FileThatChangesOrFailsWhileReadGetsNoDigest) {
  const std::vector<ChangeCase> cases = {
      {"truncated", false,
       [](const std::string& p) {
         fs::resize_file(p, kMiB / 2);
         return true;
       },
       "changed while being read"},
      {"grown", false,
       [](const std::string& p) {
         std::ofstream(p, std::ios::app | std::ios::binary) << "more";
         return true;
       },
       "changed while being read"},
      {"replaced before the open", true,
       [](const std::string& p) {
         const std::string other = p + ".new";
         std::ofstream(other, std::ios::binary) << bytesOf(fs::file_size(p), 9);
         fs::rename(other, p);
         return true;
       },
       "replaced while being read"},
      {"read error", false, [](const std::string&) { return false; }, "read error"},
  };
  // A big file is read alone in chunks; a small one whole, in a batch with others.
  for (const ChangeCase& c : cases) {
#ifdef _WIN32
    // The scan's open denies writers there, so no program can change a file while it is read.
    if (!c.beforeOpen && std::string(c.name) != "read error") continue;
#endif
    for (const auto& [workers, size] :
         {std::pair{1, 4 * kMiB}, std::pair{2, 4 * kMiB}, std::pair{1, std::int64_t{10 * 1024}},
          std::pair{2, std::int64_t{10 * 1024}}}) {
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(workers) + " threads, " +
                   std::to_string(size) + " bytes");
      TempDir dir;
      const std::string before = dir.writeFile("before", "x");
      const std::string path = dir.writeFile("changing", bytesOf(size, 5));
      std::atomic<bool> acted{false};
      setReadHookForTests([&](const Text& p, std::int64_t bytes) {
        if (p != path || (c.beforeOpen ? bytes >= 0 : bytes <= 0) || acted.exchange(true)) {
          return true;
        }
        return c.act(path);
      });
      // With SHA-256 too, a failed file is told and counted once.
      const bool sha256 = size > kMiB;
      const Recorded run = scanWith(workers, {before, path}, {}, sha256);
      setReadHookForTests(nullptr);
      EXPECT_TRUE(run.summary.completed);
      EXPECT_EQ(run.summary.filesFailed, 1);
      ASSERT_EQ(run.failures.count(path), 1u);
      std::string reason = c.reason;
#ifdef _WIN32
      // A lookup there carries no file identity: the new file is caught by its own times.
      if (c.beforeOpen) reason = "changed while being read";
#endif
      EXPECT_EQ(run.failures.at(path), reason);
      for (const std::string& event : run.events) {
        EXPECT_NE(event.rfind("cell 1 1 ", 0) == 0 && event.size() > 9, true) << event;
        EXPECT_NE(event.rfind("cell 1 2 ", 0) == 0 && event.size() > 9, true) << event;
        EXPECT_NE(event.rfind("cell 1 7 ", 0) == 0 && event.size() > 9, true) << event;
      }
      EXPECT_EQ(std::any_of(run.events.begin(), run.events.end(),
                            [](const std::string& e) { return e.rfind("cell 1 7", 0) == 0; }),
                sha256);
      const std::string status =
          uiText(UiText::ScanDoneFailedPrefix) + "1" + uiText(UiText::ScanDoneFailedSuffix);
      EXPECT_EQ(run.events.back(), "status " + status);
    }
  }
}

// A file written to while an earlier, big file is being read, and left alone from then on, is
// no file that changed while it was read: it gets the digest of what it holds by then. (With
// more threads, another one may be reading it at that very moment.)
TEST(ScanEngineTest, FileChangedWhileAnEarlierOneIsReadGetsItsNewDigest) {
  TempDir dir;
  const std::string big = dir.writeFile("big", bytesOf(8 * kMiB, 3));
  const std::string later = dir.writeFile("later", "before");
  std::atomic<bool> acted{false};
  setReadHookForTests([&](const Text& p, std::int64_t bytes) {
    if (p == big && bytes > 0 && !acted.exchange(true)) {
      dir.writeFile("later", "after, and longer");
      // Long past any look at the later file taken before this read began.
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return true;
  });
  const Recorded run = scanWith(1, {big, later});
  setReadHookForTests(nullptr);
  EXPECT_TRUE(run.failures.empty());
  EXPECT_EQ(run.summary.filesFailed, 0);
  EXPECT_NE(std::find(run.events.begin(), run.events.end(),
                      "cell 1 1 C811A3EFF63AA787902E12D2497A30F3"),  // MD5 of the new text
            run.events.end());
}

// A table sorted while the scan fills it keeps every digest in its own file's row.
TEST(ScanEngineTest, SortDuringTheScanNeverMovesADigestToAnotherRow) {
  class SortingTable : public RecordingHost::Table {
   public:
    using RecordingHost::Table::Table;
    AppendedRow appendKeyedRow() override {
      const AppendedRow row = RecordingHost::Table::appendKeyedRow();
      sortResultColumn(*this, 6, (row.index % 2) == 0, false);
      return row;
    }
  };
  TempDir dir;
  std::vector<std::string> paths;
  std::map<std::string, std::string> expected;
  for (int i = 0; i < 40; ++i) {
    const std::string name = std::to_string((i * 7) % 40);
    paths.push_back(dir.writeFile(name, name));
  }
  for (const std::string& path : paths) {
    const Recorded alone = scanWith(1, {path});
    expected[path] = alone.events[12];  // the MD5 cell of a lone row
  }
  RecordingHost recorder;
  SortingTable table(recorder.events);
  TableRecordSink records(table, recorder);
  ScanHost host{records, recorder, recorder, recorder, {}};
  host.workers = 3;
  runScanJobOnPaths(TextList(paths), host);
  ASSERT_EQ(table.rowCount(), 40);
  for (std::int32_t row = 0; row < 40; ++row) {
    const std::string path = table.cellText(row, 6);
    EXPECT_EQ("cell 0 1 " + table.cellText(row, 1), expected[path]) << path;
  }
}

}  // namespace
}  // namespace tessvar
