// The fingerprint commands as a shell runs them: the platform steps recorded by a fake shell,
// the list a table in memory.

#include "app/common/fingerprint_tools.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "reserving_memory_table.h"
#include "scanned_rows.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::sumDigest;

// Holds a text or, while held is empty, none; a write is accepted but leaves held as it is.
class FakeClipboard final : public Clipboard {
 public:
  bool setText(const Text&) override { return true; }
  std::optional<Text> text() override { return held; }
  std::optional<Text> held;
};

class FakeBoxes final : public MessageBoxes {
 public:
  void showBox(const Text& text, BoxStyle style, const Text&, BoxOwner) override {
    shown.push_back(text);
    // Icons are recorded for plain boxes and not for timed ones, so after a timed box the last
    // icon belongs to an earlier box than the last text.
    icons.push_back(style.icon);
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle, const Text&, BoxOwner,
                            std::int32_t) override {
    shown.push_back(text);
    return 0;
  }
  std::vector<Text> shown;
  std::vector<BoxIcon> icons;
};

// Answers the tools' questions from values the test sets beforehand and records what it is told.
// Nothing is carried out: a selection, for instance, is not passed on to the table.
class FakeShell final : public FingerprintShell {
 public:
  void selectRows(const std::vector<std::int32_t>& rows) override { selected.push_back(rows); }
  void marksChanged() override { ++marksChangedCount; }
  void showStatus(const Text& text) override { status.push_back(text); }
  Text pastedHashField() const override { return field; }
  void setPastedHashField(const Text& text) override { field = text; }
  void turnDigestOn(DigestKind kind) override { turnedOn.push_back(kind); }
  std::optional<Text> chooseSumFileToOpen() override { return toOpen; }
  // The kinds are overwritten at each call, so offered tells of the latest save alone; an empty
  // toSave stands for a dialog the user cancelled.
  std::optional<SumFileChoice> chooseSumFileToSave(const std::vector<DigestKind>& kinds) override {
    offered = kinds;
    return toSave;
  }
  void startScan(TextList paths, ScanHooks hooks) override {
    // Paths and hooks are just kept. The test decides when the scan starts, which rows it adds and
    // when it finishes, by calling the hooks itself or handing them to a real launcher.
    scans.emplace_back(std::move(paths), std::move(hooks));
  }

  std::vector<std::vector<std::int32_t>> selected;
  int marksChangedCount = 0;
  std::vector<Text> status;
  Text field;
  std::vector<DigestKind> turnedOn;
  std::optional<Text> toOpen;
  std::vector<DigestKind> offered;
  std::optional<SumFileChoice> toSave;
  std::vector<std::pair<TextList, ScanHooks>> scans;
};

// Wires the tools to the fakes. Members are built in the order declared and destroyed in reverse,
// so whatever the tools take in their constructor must stay above them.
struct Fixture {
  Fixture() : tools(queue, table, clipboard, boxes, shell) {}

  // Runs the queue, as the GUI thread's wake-ups would, until `done` holds.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      queue.wakeArrived();
      queue.runQueued();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool pumpUntilIdle() {
    return pumpUntil([this] { return tools.idle(); });
  }

  const std::thread::id guiThread = std::this_thread::get_id();
  // Made before the tools and gone after them: a check's thread may still post at the end.
  GuiRequestQueue queue{
      {[] { return true; }, [this] { return std::this_thread::get_id() == guiThread; }}};
  testing::ReservingMemoryTable table;
  FakeClipboard clipboard;
  FakeBoxes boxes;
  FakeShell shell;
  FingerprintTools tools;
};

const std::string kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Three rows: two with the same contents, one other; every digest shown.
void addRows(Fixture& f, const testing::TempDir& dir) {
  // Rows 0 and 2 hold abc and row 1 holds other; the tests that use this helper count on these
  // positions.
  testing::appendScannedRows(
      f.table, TextList({dir.writeFile("one.txt", "abc"), dir.writeFile("two.txt", "other"),
                         dir.writeFile("three.txt", "abc")}));
}

TEST(FingerprintToolsTest, ComparingTheClipboardSelectsAndMarksTheMatchingRows) {
  testing::TempDir dir;
  Fixture f;
  addRows(f, dir);
  // The pasted line names one.txt, but three.txt has the same contents, so rows 0 and 2 both
  // match: the name does not narrow the search.
  f.clipboard.held = "SHA256 (one.txt) = " + kSha256Abc + "\r\n";
  f.tools.run(WindowCommand::ComparePasted);
  EXPECT_EQ(f.shell.field, "SHA256 (one.txt) = " + kSha256Abc);
  ASSERT_EQ(f.shell.selected.size(), 1u);
  EXPECT_EQ(f.shell.selected[0], (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(f.shell.status.back(), "与 one.txt 等2个文件的SHA256一致");
  EXPECT_TRUE(f.boxes.shown.empty());
  EXPECT_TRUE(f.tools.marks().background(f.table.rowKey(0)).has_value());
  EXPECT_FALSE(f.tools.marks().background(f.table.rowKey(1)).has_value());
  EXPECT_GT(f.shell.marksChangedCount, 0);

  // The field's own text, after the user typed in it: the earlier marks give way.
  f.shell.field = sumDigest(EVP_md5(), "other");
  // The clipboard still holds the SHA256 of abc, so a match on row 1 shows that the field was
  // compared and not the clipboard.
  f.tools.comparePastedField();
  EXPECT_EQ(f.shell.selected.back(), std::vector<std::int32_t>{1});
  EXPECT_EQ(f.shell.status.back(), "与 two.txt 的MD5一致");
  EXPECT_FALSE(f.tools.marks().background(f.table.rowKey(0)).has_value());

  // Problems and a digest that no row has are told in a box as well, and nothing stays marked.
  struct Case {
    std::optional<Text> clipboard;
    std::string told;
  };
  // In turn: no text, nothing but white space, a 64-digit digest labelled MD5, which takes 32
  // digits, and an unlabelled 40-digit one, taken for SHA1 by its length.
  const Case cases[] = {
      {std::nullopt, "剪贴板中没有文字"},
      {"  \r\n", "校验值为空，请粘贴要对比的MD5、SHA1或SHA256摘要"},
      {"MD5: " + kSha256Abc, "摘要的位数与所注明的算法不符"},
      {std::string(40, 'a'), "列表中没有文件的SHA1与之一致"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    f.clipboard.held = c.clipboard;
    const std::size_t boxes = f.boxes.shown.size();
    f.tools.run(WindowCommand::ComparePasted);
    EXPECT_EQ(f.shell.status.back(), c.told);
    ASSERT_EQ(f.boxes.shown.size(), boxes + 1);
    EXPECT_EQ(f.boxes.shown.back(), c.told);
  }
  EXPECT_FALSE(f.tools.marks().background(f.table.rowKey(1)).has_value());

  // A long paste shows in the field as the digest it holds.
  f.clipboard.held = std::string(300, '-') + "\n" + kSha256Abc + "\n" + std::string(300, '-');
  f.tools.run(WindowCommand::ComparePasted);
  EXPECT_EQ(f.shell.field, kSha256Abc);
}

TEST(FingerprintToolsTest, IdenticalFilesAreMarkedAndTheirDuplicatesSelected) {
  testing::TempDir dir;
  Fixture f;
  addRows(f, dir);
  f.tools.run(WindowCommand::MarkIdentical);
  EXPECT_EQ(f.shell.status.back(), "找到1组相同的文件，共2个");
  EXPECT_TRUE(f.shell.selected.empty());
  EXPECT_EQ(f.tools.marks().background(f.table.rowKey(0)), identicalGroupShade(0));
  EXPECT_EQ(f.tools.marks().background(f.table.rowKey(2)), identicalGroupShade(0));
  EXPECT_FALSE(f.tools.marks().background(f.table.rowKey(1)).has_value());

  // The first row of a group is the one to keep, so of rows 0 and 2 just row 2 is selected.
  f.tools.run(WindowCommand::SelectDuplicates);
  EXPECT_EQ(f.shell.selected.back(), std::vector<std::int32_t>{2});
  EXPECT_EQ(f.shell.status.back(), "已选中1个重复的文件");

  f.table.clearRows();
  // Emptying the table is one step and telling the tools is another: this call, made once the rows
  // are gone, is what the shell owes them after a clear.
  f.tools.listCleared();
  EXPECT_EQ(f.tools.marks().find(1), nullptr);
  f.tools.run(WindowCommand::SelectDuplicates);
  EXPECT_EQ(f.shell.status.back(), "没有内容相同的文件");
}

// The shell's scan, as the window runs it: the hooks around rows the scan adds; then the
// verdicts, judged apart.
void runScan(Fixture& f, std::size_t which) {
  auto& [paths, hooks] = f.shell.scans.at(which);
  if (hooks.started) hooks.started();
  testing::appendScannedRows(f.table, paths);
  if (hooks.finished) hooks.finished();
  // Counted after the finished hook: the verdict box comes through the queue, which has not run
  // since, so it can't be in this count yet.
  const std::size_t boxes = f.boxes.shown.size();
  // Waiting for idle alone would not end while a second check still waits for its scan, so a new
  // box ends the wait too. A failed assertion leaves just this helper, hence the
  // ASSERT_NO_FATAL_FAILURE around its calls.
  ASSERT_TRUE(f.pumpUntil([&] { return f.boxes.shown.size() > boxes || f.tools.idle(); }));
}

TEST(FingerprintToolsTest, VerifyingScansTheListedFilesAndSumsUpTheirVerdicts) {
  testing::TempDir dir;
  Fixture f;
  const std::string a = dir.writeFile("a.txt", "abc");
  const std::string b = dir.writeFile("b b.txt", "b");
  // Names in the list are relative to the folder of the list. The digest given for b b.txt is that
  // of other contents and gone.txt does not exist, which makes one match, one mismatch and one
  // missing file.
  f.shell.toOpen =
      dir.writeFile("list.sha256", kSha256Abc + "  a.txt\n" + sumDigest(EVP_sha256(), "not b") +
                                       "  b b.txt\n" + kSha256Abc + "  gone.txt\n");
  // A drop queued before the check adds its rows first; the check must not take them.
  testing::appendScannedRows(f.table, TextList({a}));
  f.tools.run(WindowCommand::VerifySumFile);
  EXPECT_FALSE(f.tools.idle());
  ASSERT_TRUE(f.pumpUntil([&] { return !f.shell.scans.empty(); }));
  EXPECT_EQ(f.shell.scans[0].second.openFailure, OpenFailure::ReportAndGoOn)
      << "one unopenable file must not stop a check";
  // The list holds SHA256 digests, so that digest has to be turned on for the scan, else its rows
  // would have nothing to compare.
  EXPECT_EQ(f.shell.turnedOn, std::vector<DigestKind>{DigestKind::sha256});
  ASSERT_EQ(f.shell.scans.size(), 1u);
  // The file gone.txt is left out of the scan, since the plan already found it missing.
  EXPECT_EQ(f.shell.scans[0].first.items(), (std::vector<Text>{a, b}));
  // This row comes after the scan was asked for but before its started hook, so it does not belong
  // to the check although its path is in the list.
  testing::appendScannedRows(f.table, TextList({b}));
  ASSERT_NO_FATAL_FAILURE(runScan(f, 0));
  EXPECT_TRUE(f.tools.idle());
  EXPECT_EQ(f.shell.status.back(), "共3个：一致1，不一致1，缺失1，无法读取0");
  ASSERT_FALSE(f.boxes.shown.empty());
  EXPECT_EQ(f.boxes.shown.back(), f.shell.status.back());
  EXPECT_EQ(f.boxes.icons.back(), BoxIcon::Error);
  EXPECT_TRUE(f.tools.marks().hasVerdicts());
  // The rows before the check have no verdict; the check's rows and the missing file's have.
  ASSERT_EQ(f.table.rowCount(), 5);
  EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(0)), "");
  EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(1)), "");
  EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(2)), "一致");
  EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(3)), "不一致");
  EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(4)), "缺失");

  // Verdicts are looked up by row key, so they move with their rows. The order becomes mismatch,
  // missing, match, and the two rows without a verdict follow.
  f.tools.sortFailuresFirst();
  EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(0)), "不一致");
  EXPECT_EQ(f.table.cellText(0, columnIndex(ResultColumn::Name)), "b b.txt");
  EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(1)), "缺失");
  EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(2)), "一致");
}

TEST(FingerprintToolsTest, ACheckWhoseListWasClearedJudgesNothing) {
  testing::TempDir dir;
  Fixture f;
  dir.writeFile("a.txt", "abc");
  const std::string cancelled = "列表已清空，校验 " + dir.pathOf("list") + " 没有完成";
  f.tools.verifySumFile(dir.writeFile("list", kSha256Abc + "  a.txt\n"));
  ASSERT_TRUE(f.pumpUntil([&] { return !f.shell.scans.empty(); }));
  auto& [paths, hooks] = f.shell.scans[0];
  hooks.started();
  testing::appendScannedRows(f.table, paths);
  f.table.clearRows();
  f.tools.listCleared();
  // The finished hook comes even though the list was cleared under the scan; it must not judge
  // rows that are gone or count them as missing.
  hooks.finished();
  ASSERT_TRUE(f.pumpUntilIdle());
  EXPECT_EQ(f.table.rowCount(), 0);
  EXPECT_FALSE(f.tools.marks().hasVerdicts());
  EXPECT_EQ(f.shell.status.back(), cancelled);

  // Cleared while the list is planned: no scan starts, whenever the plan ends.
  f.tools.verifySumFile(dir.pathOf("list"));
  // The queue does not run between the two calls, so even a plan that has already ended on its
  // thread can't have asked for a scan yet.
  f.tools.listCleared();
  ASSERT_TRUE(f.pumpUntilIdle());
  EXPECT_EQ(f.shell.scans.size(), 1u);
  EXPECT_EQ(f.shell.status.back(), cancelled);
  EXPECT_TRUE(f.boxes.shown.empty());

  // Cleared while the verdicts are judged apart: the check ends there, unreported.
  f.tools.verifySumFile(dir.pathOf("list"));
  ASSERT_TRUE(f.pumpUntil([&] { return f.shell.scans.size() == 2; }));
  f.shell.scans[1].second.started();
  testing::appendScannedRows(f.table, f.shell.scans[1].first);
  f.shell.scans[1].second.finished();
  f.table.clearRows();
  f.tools.listCleared();
  ASSERT_TRUE(f.pumpUntilIdle());
  EXPECT_EQ(f.shell.status.back(), cancelled);
  EXPECT_TRUE(f.boxes.shown.empty());
  EXPECT_FALSE(f.tools.marks().hasVerdicts());

  // Nothing to scan: the verdicts come at once. A sum file that cannot be read is an error box.
  f.tools.verifySumFile(dir.writeFile("gone", kSha256Abc + "  gone.txt\n"));
  ASSERT_TRUE(f.pumpUntilIdle());
  EXPECT_EQ(f.shell.scans.size(), 2u);
  EXPECT_EQ(f.shell.status.back(), "共1个：一致0，不一致0，缺失1，无法读取0");
  f.tools.verifySumFile(dir.pathOf("no list"));
  ASSERT_TRUE(f.pumpUntilIdle());
  EXPECT_EQ(f.boxes.icons.back(), BoxIcon::Error);
  EXPECT_TRUE(f.boxes.shown.back().starts_with("无法读取校验文件 "));
}

TEST(FingerprintToolsTest, ChecksAskedForTogetherScanInTheOrderAsked) {
  testing::TempDir dir;
  Fixture f;
  const std::string a = dir.writeFile("a.txt", "abc");
  const std::string b = dir.writeFile("b.txt", "abc");
  // The first list is long, so that its plan ends well after the second's would.
  std::string longList;
  // The same file 3000 times over: repeated lines are not merged, and each one gets its own
  // scanned row and verdict.
  for (int i = 0; i < 3000; ++i) longList += kSha256Abc + "  a.txt\n";
  f.tools.verifySumFile(dir.writeFile("first", longList));
  f.tools.verifySumFile(dir.writeFile("second", kSha256Abc + "  b.txt\n"));
  ASSERT_TRUE(f.pumpUntil([&] { return f.shell.scans.size() == 2; }));
  EXPECT_EQ(f.shell.scans[0].first.count(), 3000);
  EXPECT_EQ(f.shell.scans[1].first.items(), std::vector<Text>{b});
  ASSERT_NO_FATAL_FAILURE(runScan(f, 0));
  EXPECT_EQ(f.shell.status.back(), "共3000个：一致3000，不一致0，缺失0，无法读取0");
  ASSERT_NO_FATAL_FAILURE(runScan(f, 1));
  EXPECT_EQ(f.shell.status.back(), "共1个：一致1，不一致0，缺失0，无法读取0");
  EXPECT_EQ(f.table.rowCount(), 3001);
}

// The windows a real scan reaches, with the boxes it shows written down.
class ScanWindows final : public ScanView, public ScanOptions, public MessageBoxes {
 public:
  void setOverallProgress(std::int32_t) override {}
  void setFileProgress(std::int32_t) override {}
  void setProgressLabel(const Text&) override {}
  void setStatusText(const Text&) override {}
  void setTextViewText(const Text&) override {}
  void rebuildTextView() override {}
  void closeProgressWindow() override {}
  bool md5Wanted() const override { return true; }
  bool sha1Wanted() const override { return false; }
  bool lowercaseWanted() const override { return false; }
  void showBox(const Text& text, BoxStyle, const Text&, BoxOwner) override {
    shown.push_back(text);
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle, const Text&, BoxOwner,
                            std::int32_t) override {
    shown.push_back(text);
    return 0;
  }
  std::vector<Text> shown;
};

class PlainLauncher final : public ScanLauncher {
 public:
  using ScanLauncher::ScanLauncher;

 private:
  void openProgress() override {}
  void closeProgress() override {}
  void setPolling(bool) override {}
};

// A regular file, by its look, that no one may open for reading, root included: a write-only
// attribute of sysfs. Empty where none is found.
std::string unopenableRegularFile() {
  for (const char* path : {"/sys/bus/pci/rescan", "/sys/bus/platform/drivers_probe",
                           "/sys/bus/cpu/uevent", "/sys/kernel/mm/ksm/run"}) {
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // The open is tried because permission bits would not tell: root passes most permission
    // checks. O_NONBLOCK keeps the probe itself from waiting.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return path;
    ::close(fd);
  }
  return {};
}

TEST(FingerprintToolsTest, AFileThatCannotBeOpenedOnceTheScanStartsIsOneVerdictNotTheEnd) {
  // The second of six listed files is spoiled after the plan looked at it and before the scan
  // reaches it; the rest must be judged by their digests (md5sum's own list).
  struct Case {
    const char* what;
    std::string verdict;
  };
  const std::string unopenable = unopenableRegularFile();
  // Each case names what takes the place of the file and the verdict due. Removal counts as
  // missing; the other three leave something at the path, which counts as unreadable.
  const Case cases[] = {{"unopenable", "无法读取"},
                        {"removed", "缺失"},
                        {"folder", "无法读取"},
                        {"fifo", "无法读取"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "unopenable" && unopenable.empty()) {
      GTEST_LOG_(INFO) << "no regular file here refuses every reader: that case is not tried";
      continue;
    }
    testing::TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
      paths.push_back(
          dir.writeFile("f" + std::to_string(i) + ".txt", "content " + std::to_string(i)));
    }
    // The list is written while all six files are intact, so its digests are right and the later
    // spoiling is the sole reason for a bad verdict.
    ASSERT_EQ(std::system(("cd '" + dir.path().string() + "' && md5sum f*.txt > list.md5").c_str()),
              0);
    const std::string spoiled = paths[1];

    Fixture f;
    ScanWindows windows;
    PlainLauncher launcher(f.queue, ScanPorts{f.table, windows, windows, windows},
                           ScanBoxRoad::ThroughGuiThread);
    f.tools.verifySumFile(dir.pathOf("list.md5"));
    ASSERT_TRUE(f.pumpUntil([&] { return !f.shell.scans.empty(); }));
    auto [toScan, hooks] = std::move(f.shell.scans[0]);
    ASSERT_EQ(toScan.count(), 6);
    // Wraps the scan's own started hook and spoils the file right after it. The references
    // captured stay valid because the case waits for the scan to end before it leaves.
    hooks.started = [started = std::move(hooks.started), &c, &spoiled, &unopenable] {
      started();
      std::filesystem::remove(spoiled);
      const std::string what = c.what;
      // Looking at the path follows the link and still shows a regular file; the failure comes
      // when it is opened.
      if (what == "unopenable") std::filesystem::create_symlink(unopenable, spoiled);
      if (what == "folder") std::filesystem::create_directory(spoiled);
      // Opening a FIFO for reading normally blocks until a writer comes, and there is none here,
      // so a scan that simply opened it would hang.
      if (what == "fifo") ::mkfifo(spoiled.c_str(), 0644);
    };
    launcher.startScanJob(std::move(toScan), std::move(hooks));
    ASSERT_TRUE(f.pumpUntilIdle());
    // The queue goes with this case: the scan thread must have left it first.
    ASSERT_TRUE(f.pumpUntil([&] { return launcher.idle() && launcher.scanThreadsGone(); }));

    // The message is built just when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(windows.shown.empty()) << "no stop box: " << windows.shown.front();
    EXPECT_EQ(f.shell.status.back(), c.verdict == "缺失"
                                         ? "共6个：一致5，不一致0，缺失1，无法读取0"
                                         : "共6个：一致5，不一致0，缺失0，无法读取1");
    for (std::int32_t row = 0; row < f.table.rowCount(); ++row) {
      const Text path = f.table.cellText(row, columnIndex(ResultColumn::Path));
      EXPECT_EQ(f.tools.marks().verdictCell(f.table.rowKey(row)),
                path == spoiled ? c.verdict : "一致")
          << path;
    }
    EXPECT_EQ(f.table.rowCount(), 6);
  }
}

TEST(FingerprintToolsTest, SavingWritesTheSelectedRowsOrAllAndCoreutilsAccepts) {
  testing::TempDir dir;
  Fixture f;
  f.tools.run(WindowCommand::SaveSumFile);
  EXPECT_EQ(f.boxes.shown.back(), "列表中没有文件，无法保存校验文件");
  addRows(f, dir);
  // Row 1 loses its SHA1 while the other rows keep theirs, so SHA1 is still offered and the save
  // writes 2 files and skips 1.
  f.table.setCellText(1, columnIndex(ResultColumn::Sha1), "");

  f.shell.toSave = SumFileChoice{dir.pathOf("all.sha1"), DigestKind::sha1};
  f.tools.run(WindowCommand::SaveSumFile);
  EXPECT_EQ(f.shell.offered,
            (std::vector<DigestKind>{DigestKind::md5, DigestKind::sha1, DigestKind::sha256}));
  EXPECT_EQ(f.shell.status.back(),
            "已将2个文件的SHA1写入 " + dir.pathOf("all.sha1") + "，1个文件没有SHA1，未写入");
  // The command runs inside the folder because the saved file lists bare names; with --strict a
  // badly formed line fails it too.
  const std::string command =
      "cd '" + dir.path().string() + "' && sha1sum --check --strict --quiet all.sha1";
  EXPECT_EQ(std::system(command.c_str()), 0);

  // With a selection just the selected rows count. Row 1 has no SHA1, so that kind drops out of
  // the offer.
  f.table.setSelection({1});
  f.shell.toSave = SumFileChoice{dir.pathOf("one.md5"), DigestKind::md5};
  f.tools.run(WindowCommand::SaveSumFile);
  EXPECT_EQ(f.shell.offered, (std::vector<DigestKind>{DigestKind::md5, DigestKind::sha256}));
  std::ifstream written(dir.pathOf("one.md5"));
  std::string line;
  std::getline(written, line);
  EXPECT_EQ(line, sumDigest(EVP_md5(), "other") + "  two.txt");

  const std::size_t boxes = f.boxes.shown.size();
  // The parent folder does not exist: the save must fail with one error box and must not create
  // the folder.
  f.shell.toSave = SumFileChoice{dir.pathOf("no folder/x.md5"), DigestKind::md5};
  f.tools.run(WindowCommand::SaveSumFile);
  ASSERT_EQ(f.boxes.shown.size(), boxes + 1);
  EXPECT_TRUE(
      f.boxes.shown.back().starts_with("无法保存校验文件 " + dir.pathOf("no folder/x.md5")));
  EXPECT_EQ(f.boxes.icons.back(), BoxIcon::Error);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no folder"));

  f.shell.toSave.reset();  // cancelled: nothing written, nothing told
  const std::size_t statuses = f.shell.status.size();
  f.tools.run(WindowCommand::SaveSumFile);
  EXPECT_EQ(f.shell.status.size(), statuses);
}

}  // namespace
}  // namespace tessvar
