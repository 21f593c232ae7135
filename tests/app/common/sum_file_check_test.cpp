// Verifying a sum file in the window: every layout the check parser reads, files missing,
// changed, unreadable, listed twice; names relative, absolute and in GBK bytes.

#include "app/common/sum_file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "reserving_memory_table.h"
#include "scanned_rows.h"
#include "support/gbk.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::sumDigest;
using testing::toGbk;
using V = CheckVerdict;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const std::string kA = "alpha\n";
const std::string kC = "gamma";
const std::string kSpaced = "beta";
const std::string kChanged = "changed since the list was made";
const std::string kChangedBefore = "as the list knew it";

// A folder of files that sum files list, with a file outside it for absolute names.
struct Files {
  Files() {
    std::filesystem::create_directories(dir.path() / "sub");
    dir.writeFile("a.txt", kA);
    dir.writeFile("sub/c.txt", kC);
    dir.writeFile("空 格 %#.txt", kSpaced);
    dir.writeFile(gbkName, kC);
    dir.writeFile("中文.txt", kA);
    dir.writeFile("changed.txt", kChanged);
    std::filesystem::create_directories(dir.path() / "folder.d");
    EXPECT_EQ(::mkfifo(dir.pathOf("pipe").c_str(), 0600), 0);
    dir.writeFile("locked.txt", kA);
    ::chmod(dir.pathOf("locked.txt").c_str(), 0);
    outside.writeFile("far.txt", kC);
  }
  ~Files() { ::chmod(dir.pathOf("locked.txt").c_str(), 0600); }
  // Whether this process can read a file whose mode allows no one (root can).
  bool lockedIsUnreadable() const { return ::access(dir.pathOf("locked.txt").c_str(), R_OK) != 0; }

  const std::string gbkName = toGbk("文件.txt");
  testing::TempDir dir;
  testing::TempDir outside;
};

struct Listed {
  std::string path;  // as the row shows it
  V verdict;
};

// Plans the check of `sumText`, has the reference scan add the rows, finishes it, and gives each
// judged row's path and verdict.
struct CheckRun {
  CheckRun(const Files& files, const std::string& sumText, const std::string& sumName = "list") {
    const std::string sumFile = files.dir.writeFile(sumName, sumText);
    // A row from before the check, with the same path as a listed file but another digest: the
    // check must judge the row its own scan adds, never this one.
    const RowKey stale = table.appendKeyedRow().key;
    table.setKeyedCellText(stale, columnIndex(ResultColumn::Md5), std::string(32, '0'));
    table.setKeyedCellText(stale, columnIndex(ResultColumn::Path), files.dir.pathOf("a.txt"));
    Expected<SumCheckPlan> planned = planSumFileCheck(sumFile);
    EXPECT_TRUE(planned.has_value()) << (planned ? "" : planned.error().reason);
    if (!planned) return;
    plan = std::move(planned.value());
    const RowKey firstKey = table.nextRowKey();
    testing::appendScannedRows(table, plan.pathsToScan());
    summary = finishSumFileCheck(plan, firstKey, table, marks);
    for (std::int32_t row = 0; row < table.rowCount(); ++row) {
      const RowMark* mark = marks.find(table.rowKey(row));
      if (mark != nullptr && mark->verdict) {
        judged.push_back({table.cellText(row, columnIndex(ResultColumn::Path)), *mark->verdict});
      }
    }
  }
  testing::ReservingMemoryTable table;
  RowMarks marks;
  SumCheckPlan plan;
  SumCheckSummary summary;
  std::vector<Listed> judged;
};

std::vector<std::pair<std::string, V>> sorted(const std::vector<Listed>& listed) {
  std::vector<std::pair<std::string, V>> out;
  for (const Listed& l : listed) out.emplace_back(l.path, l.verdict);
  std::sort(out.begin(), out.end());
  return out;
}

std::string block(const std::string& name, const std::string& md5, const std::string& path) {
  return "文件名：" + name + "\r\nMD5：" + md5 +
         "\r\nSHA1：\r\n文件大小：6\r\n修改时间：2024-5-6 7:8:9\r\n路径：" + path + "\r\n\r\n";
}

TEST(SumFileCheckTest, EachLayoutGetsAVerdictPerListedFile) {
  Files files;
  const auto& d = files.dir;
  const std::string md5A = sumDigest(EVP_md5(), kA);
  const std::string md5C = sumDigest(EVP_md5(), kC);
  const std::string sha1A = sumDigest(EVP_sha1(), kA);
  const std::string sha256A = sumDigest(EVP_sha256(), kA);
  const std::string sha256C = sumDigest(EVP_sha256(), kC);
  const std::string far = files.outside.pathOf("far.txt");
  struct Case {
    const char* what;
    std::string text;
    std::vector<Listed> expected;
    std::array<bool, kDigestKindCount> kinds;
  };
  const Case cases[] = {
      {"md5sum: relative, spaced, GBK bytes, changed, missing, a folder, a pipe",
       md5A + "  a.txt\n" + sumDigest(EVP_md5(), kSpaced) + "  空 格 %#.txt\n" + md5C + "  " +
           files.gbkName + "\n" + md5C + "  sub/c.txt\n" + sumDigest(EVP_md5(), kChangedBefore) +
           "  changed.txt\n" + md5A + "  gone.txt\n" + md5A + "  folder.d\n" + md5A + "  pipe\n",
       {{d.pathOf("a.txt"), V::Ok},
        {d.pathOf("空 格 %#.txt"), V::Ok},
        {d.pathOf(files.gbkName), V::Ok},
        {d.pathOf("sub/c.txt"), V::Ok},
        {d.pathOf("changed.txt"), V::Failed},
        {d.pathOf("gone.txt"), V::Missing},
        {d.pathOf("folder.d"), V::Unreadable},
        {d.pathOf("pipe"), V::Unreadable}},
       {true, false, false}},
      {"sha1sum with binary marks, CR LF and upper case",
       upper(sha1A) + " *a.txt\r\n" + sumDigest(EVP_sha1(), "x") + " *sub/c.txt\r\n",
       {{d.pathOf("a.txt"), V::Ok}, {d.pathOf("sub/c.txt"), V::Failed}},
       {false, true, false}},
      {"sha256sum with an absolute name and a file listed twice",
       sha256A + "  a.txt\n" + sha256C + "  " + far + "\n" + sha256A + "  a.txt\n",
       {{d.pathOf("a.txt"), V::Ok}, {far, V::Ok}, {d.pathOf("a.txt"), V::Ok}},
       {false, false, true}},
      {"BSD tags",
       "MD5 (a.txt) = " + md5A + "\nSHA256 (sub/c.txt) = " + sha256C +
           "\nSHA1 (nope.txt) = " + sha1A + "\n",
       {{d.pathOf("a.txt"), V::Ok},
        {d.pathOf("sub/c.txt"), V::Ok},
        {d.pathOf("nope.txt"), V::Missing}},
       {true, false, true}},
      {"OpenSSL lines",
       "MD5(a.txt)= " + md5A +
           "\nSHA2-256(changed.txt)= " + sumDigest(EVP_sha256(), kChangedBefore) + "\n",
       {{d.pathOf("a.txt"), V::Ok}, {d.pathOf("changed.txt"), V::Failed}},
       {true, false, true}},
      {"this program's log, its paths full",
       block("a.txt", md5A, d.pathOf("a.txt")) + block("c.txt", upper(md5C), d.pathOf("sub/c.txt")),
       {{d.pathOf("a.txt"), V::Ok}, {d.pathOf("sub/c.txt"), V::Ok}},
       {true, false, false}},
      {"this program's log in GBK",
       toGbk(block("中文.txt", md5A, d.pathOf("中文.txt"))),
       {{d.pathOf("中文.txt"), V::Ok}},
       {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckRun run(files, c.text);
    EXPECT_EQ(sorted(run.judged), sorted(c.expected));
    EXPECT_EQ(run.plan.kindsNeeded, c.kinds);
    SumCheckSummary expected;
    for (const Listed& l : c.expected) {
      ++expected.total;
      ++(l.verdict == V::Ok        ? expected.ok
         : l.verdict == V::Failed  ? expected.failed
         : l.verdict == V::Missing ? expected.missing
                                   : expected.unreadable);
    }
    EXPECT_EQ(sumCheckSummaryText(run.summary), sumCheckSummaryText(expected));
    EXPECT_EQ(run.summary.total, static_cast<std::int32_t>(c.expected.size()));
  }
}

TEST(SumFileCheckTest, FilesThatCannotBeOpenedNeverReachTheScan) {
  Files files;
  const std::string md5A = sumDigest(EVP_md5(), kA);
  const std::string text = md5A + "  gone.txt\n" + md5A + "  folder.d\n" + md5A + "  pipe\n" +
                           md5A + "  locked.txt\n" + md5A + "  a.txt\n";
  const CheckRun run(files, text);
  const TextList toScan = run.plan.pathsToScan();
  std::vector<Text> expected;
  if (!files.lockedIsUnreadable()) expected.push_back(files.dir.pathOf("locked.txt"));
  expected.push_back(files.dir.pathOf("a.txt"));
  EXPECT_EQ(toScan.items(), expected);
  const auto verdictOf = [&run](const std::string& path) {
    for (const Listed& l : run.judged) {
      if (l.path == path) return l.verdict;
    }
    return V::Ok;
  };
  EXPECT_EQ(verdictOf(files.dir.pathOf("gone.txt")), V::Missing);
  EXPECT_EQ(verdictOf(files.dir.pathOf("folder.d")), V::Unreadable);
  if (files.lockedIsUnreadable()) {
    EXPECT_EQ(verdictOf(files.dir.pathOf("locked.txt")), V::Unreadable);
  } else {
    GTEST_LOG_(INFO) << "running as a user who reads any file: chmod 000 is not tried";
  }
  // Rows of their own, named, so every listed file shows in the list.
  bool named = false;
  for (std::int32_t row = 0; row < run.table.rowCount(); ++row) {
    if (run.table.cellText(row, columnIndex(ResultColumn::Path)) == files.dir.pathOf("gone.txt")) {
      named = run.table.cellText(row, columnIndex(ResultColumn::Name)) == "gone.txt";
    }
  }
  EXPECT_TRUE(named);
}

TEST(SumFileCheckTest, AFileThatLostItsDigestOrItsRowIsToldApart) {
  Files files;
  const std::string md5A = sumDigest(EVP_md5(), kA);
  const std::string sha1A = sumDigest(EVP_sha1(), kA);
  const std::string sumFile =
      files.dir.writeFile("list", "MD5 (a.txt) = " + md5A + "\nSHA1 (a.txt) = " + sha1A + "\n" +
                                      md5A + "  sub/c.txt\n" + md5A + "  中文.txt\n");
  Expected<SumCheckPlan> plan = planSumFileCheck(sumFile);
  ASSERT_TRUE(plan.has_value());
  testing::ReservingMemoryTable table;
  RowMarks marks;
  const RowKey firstKey = table.nextRowKey();
  // 中文.txt vanishes before its scan, which gives it no row; a.txt's first row loses its MD5
  // (a read error).
  std::filesystem::remove(files.dir.path() / "中文.txt");
  testing::appendScannedRows(table, plan->pathsToScan());
  ASSERT_EQ(table.rowCount(), 3);
  table.setCellText(0, columnIndex(ResultColumn::Md5), "");
  const SumCheckSummary summary = finishSumFileCheck(*plan, firstKey, table, marks);
  EXPECT_EQ(sumCheckSummaryText(summary), "共4个：一致1，不一致1，缺失1，无法读取1");
  EXPECT_EQ(marks.verdictCell(table.rowKey(0)), "无法读取");
  EXPECT_EQ(marks.verdictCell(table.rowKey(1)), "一致");
  EXPECT_EQ(marks.verdictCell(table.rowKey(2)), "不一致");
  EXPECT_EQ(marks.verdictCell(table.rowKey(3)), "缺失");
  EXPECT_EQ(table.cellText(3, columnIndex(ResultColumn::Name)), "中文.txt");

  const std::vector<std::int32_t> order = failuresFirstOrder(table, marks);
  EXPECT_EQ(order, (std::vector<std::int32_t>{2, 0, 3, 1}));
}

TEST(SumFileCheckTest, ASumFileThatCannotBeUsedIsToldInWords) {
  Files files;
  const std::string md5A = sumDigest(EVP_md5(), kA);
  struct Case {
    std::string path;
    std::string words;
  };
  const Case cases[] = {
      {files.dir.pathOf("no such.md5"),
       "无法读取校验文件 " + files.dir.pathOf("no such.md5") + "："},
      {files.dir.pathOf("folder.d"), "无法读取校验文件 " + files.dir.pathOf("folder.d") + "："},
      {files.dir.writeFile("empty.md5", ""),
       "校验文件 " + files.dir.pathOf("empty.md5") + " 是空的"},
      {files.dir.writeFile("prose.md5", "just some words\nand more\n"),
       "校验文件 " + files.dir.pathOf("prose.md5") + " 中没有可识别的校验行"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Expected<SumCheckPlan> plan = planSumFileCheck(c.path);
    ASSERT_FALSE(plan.has_value());
    EXPECT_TRUE(plan.error().reason.starts_with(c.words)) << plan.error().reason;
  }
  // Lines that cannot be read are counted, the rest verified.
  const Expected<SumCheckPlan> plan =
      planSumFileCheck(files.dir.writeFile("mixed.md5", "garbage line\n" + md5A + "  a.txt\n"));
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->problems.size(), 1u);
  EXPECT_EQ(plan->targets.size(), 1u);
}

// A sum file named relative to the current folder (a terminal's `--check list`) still gives
// full paths: rows saved later into a sum file elsewhere must find their files.
TEST(SumFileCheckTest, ASumFileNamedRelativelyListsFullPaths) {
  Files files;
  files.dir.writeFile("rel.md5", sumDigest(EVP_md5(), kA) + "  sub/../a.txt\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(files.dir.path());
  const Expected<SumCheckPlan> plan = planSumFileCheck("rel.md5");
  std::filesystem::current_path(before);
  ASSERT_TRUE(plan.has_value());
  ASSERT_EQ(plan->targets.size(), 1u);
  EXPECT_EQ(plan->targets[0].path, files.dir.pathOf("sub/../a.txt"));
  EXPECT_FALSE(plan->targets[0].early.has_value());
}

// The stepped finish, each GUI step cut short, the rows sorted under it and rows of a later scan
// added between steps, gives what the finish at once gives; its plan tells how far it came and
// stops when told to.
TEST(SumFileCheckTest, AFinishInStepsThatTheRowsMoveUnderGivesTheSameVerdicts) {
  testing::TempDir dir;
  std::string list;
  constexpr int kFiles = 1500;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "f" + std::to_string(i);
    const std::string bytes = "content " + std::to_string(i % 7);
    // Every third file is listed with another file's digest, every fifth is missing, and one is
    // listed twice.
    if (i % 5 != 0) dir.writeFile(name, bytes);
    list += sumDigest(EVP_md5(), i % 3 == 0 ? bytes + "!" : bytes) + "  " + name + "\n";
  }
  list += sumDigest(EVP_md5(), "content 1") + "  f1\n";
  std::vector<std::int32_t> told;
  const Expected<SumCheckPlan> planned =
      planSumFileCheck(dir.writeFile("list", list), [&](std::int32_t looked, std::int32_t all) {
        EXPECT_EQ(all, kFiles + 1);
        told.push_back(looked);
        return true;
      });
  ASSERT_TRUE(planned.has_value());
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), kFiles + 1);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  const auto plan = std::make_shared<const SumCheckPlan>(planned.value());

  // The reference: the finish at once, over the same rows.
  testing::ReservingMemoryTable atOnce;
  RowMarks atOnceMarks;
  const RowKey firstKey = atOnce.nextRowKey();
  testing::appendScannedRows(atOnce, plan->pathsToScan());
  const SumCheckSummary expected = finishSumFileCheck(*plan, firstKey, atOnce, atOnceMarks);
  EXPECT_EQ(sumCheckSummaryText(expected), "共1501个：一致801，不一致400，缺失300，无法读取0");
  std::map<std::pair<Text, Text>, int> expectedVerdicts;
  for (std::int32_t row = 0; row < atOnce.rowCount(); ++row) {
    ++expectedVerdicts[{atOnce.cellText(row, columnIndex(ResultColumn::Path)),
                        atOnceMarks.verdictCell(atOnce.rowKey(row))}];
  }

  testing::ReservingMemoryTable table;
  RowMarks marks;
  testing::appendScannedRows(table, plan->pathsToScan());
  SumCheckFinisher finisher(plan, firstKey, table.nextRowKey());
  const auto past = std::chrono::steady_clock::now();
  int guiSteps = 0;
  for (SumCheckFinisher::Next next = finisher.apartStep(); next != SumCheckFinisher::Next::Done;) {
    if (next == SumCheckFinisher::Next::ApartStep) {
      next = finisher.apartStep();
      continue;
    }
    next = finisher.guiStep(table, marks, &past);
    ++guiSteps;
    // Every few steps the rows are turned round, as a sort would, and a row of another scan
    // with a listed path but another digest is added: neither may change a verdict.
    if (guiSteps % 3 == 0) {
      std::vector<std::int32_t> reversed(static_cast<std::size_t>(table.rowCount()));
      for (std::int32_t row = 0; row < table.rowCount(); ++row) {
        reversed[static_cast<std::size_t>(row)] = table.rowCount() - 1 - row;
      }
      table.reorderRows(reversed);
      const RowKey later = table.appendKeyedRow().key;
      table.setKeyedCellText(later, columnIndex(ResultColumn::Path), plan->targets[1].path);
      table.setKeyedCellText(later, columnIndex(ResultColumn::Md5), std::string(32, '0'));
    }
  }
  EXPECT_GT(guiSteps, 10) << "each step cut short by its budget";
  EXPECT_EQ(sumCheckSummaryText(finisher.summary()), sumCheckSummaryText(expected));
  std::map<std::pair<Text, Text>, int> verdicts;
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    const Text verdict = marks.verdictCell(table.rowKey(row));
    if (!verdict.empty()) {
      ++verdicts[{table.cellText(row, columnIndex(ResultColumn::Path)), verdict}];
    }
  }
  EXPECT_EQ(verdicts, expectedVerdicts);

  // A plan told to stop ends with words, not a part of the list.
  const Expected<SumCheckPlan> stopped =
      planSumFileCheck(dir.pathOf("list"), [](std::int32_t, std::int32_t) { return false; });
  ASSERT_FALSE(stopped.has_value());
  EXPECT_EQ(stopped.error().reason, "列表已清空，校验 " + dir.pathOf("list") + " 没有完成");
}

}  // namespace
}  // namespace tessvar
