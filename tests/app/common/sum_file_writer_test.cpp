// Sum files written from the list: read back by coreutils and by the window's own check.

#include "app/common/sum_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/common/sum_file_check.h"
#include "reserving_memory_table.h"
#include "scanned_rows.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

// Row indexes in table order. The expected texts below rely on that order, because lines are
// written in the order the indexes are passed.
std::vector<std::int32_t> allRows(const ResultTable& table) {
  std::vector<std::int32_t> rows;
  for (std::int32_t row = 0; row < table.rowCount(); ++row) rows.push_back(row);
  return rows;
}

// Single quotes keep the shell from splitting a path at spaces or expanding its characters. The
// text must hold no single quote itself, as that would end the quoting early.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Seven rows go in, numbered 0 to 6 in the order of the calls to add, and the later checks pick
// rows by those numbers.
TEST(SumFileWriterTest, LinesAreLowercaseRelativeWhereBelowAndEscapedAsCoreutilsDoes) {
  testing::ReservingMemoryTable table;
  // Fills just the MD5 and path cells. The other digest cells stay empty, and the savableKinds
  // checks below depend on that.
  const auto add = [&table](const std::string& path, const std::string& md5) {
    const RowKey key = table.appendKeyedRow().key;
    table.setKeyedCellText(key, columnIndex(ResultColumn::Md5), md5);
    table.setKeyedCellText(key, columnIndex(ResultColumn::Path), path);
  };
  // Upper case on purpose, so the lowercase digests expected in the output show that the writer
  // converts them.
  const std::string md5 = "0CC175B9C0F1B6A831C399E269772661";
  add("/d/a b.txt", md5);
  add("/d/sub/c", md5);
  add("/dx/beside", md5);  // shares the folder's letters, not the folder
  add("/e/out.txt", md5);
  // The name holds a real newline and one backslash. Its line must begin with a backslash, with
  // the newline written as \n and the backslash doubled, so the entry stays on one line.
  add("/d/new\nline\\x", md5);
  // Rows 5 and 6 have a path but no usable MD5, one cell being empty and the other not a digest.
  // They give no line and make up the skipped count of 2.
  add("/d/no digest", "");
  add("/d/not hex", "an error text, not a digest");
  const SumFileText out = sumFileText(table, allRows(table), DigestKind::md5, "/d");
  const std::string hex = "0cc175b9c0f1b6a831c399e269772661";
  EXPECT_EQ(out.text, hex + "  a b.txt\n" + hex + "  sub/c\n" + hex + "  /dx/beside\n" + hex +
                          "  /e/out.txt\n\\" + hex + "  new\\nline\\\\x\n");
  EXPECT_EQ(out.written, 5);
  EXPECT_EQ(out.skipped, 2);
  // At the root every path lies beneath.
  EXPECT_EQ(sumFileText(table, {0}, DigestKind::md5, "/").text, hex + "  d/a b.txt\n");

  // One row with a proper digest is enough for a kind to be offered, even though rows 5 and 6 have
  // none. SHA-1 and SHA-256 are empty in each row, so MD5 stands alone.
  EXPECT_EQ(savableKinds(table, allRows(table)), std::vector<DigestKind>{DigestKind::md5});
  EXPECT_TRUE(savableKinds(table, {5, 6}).empty());
  // 64 hex digits form a well-formed SHA-256. Row 6 still has words in its MD5 cell, so for rows 5
  // and 6 only SHA-256 becomes savable.
  table.setCellText(6, columnIndex(ResultColumn::Sha256), std::string(64, 'F'));
  EXPECT_EQ(savableKinds(table, {5, 6}), std::vector<DigestKind>{DigestKind::sha256});
}

// Files with names that need care, in a folder and beside it.
TEST(SumFileWriterTest, WrittenFilesVerifyWithCoreutilsAndWithTheWindowsOwnCheck) {
  testing::TempDir dir;
  testing::TempDir outside;
  std::filesystem::create_directories(dir.path() / "子 目录");
  // Each name strains a different part of the format: spaces, non-ASCII bytes, a leading # or *,
  // and the backslash and newline that need escaping. The star must be read as part of the name,
  // not as the binary mark that can precede one.
  const std::vector<std::string> names = {"plain.txt",     "with space.txt",   "中文 名.txt",
                                          "100%.txt",      "#hash.txt",        "back\\slash.txt",
                                          "new\nline.txt", "子 目录/deep.bin", "*star"};
  std::vector<Text> paths;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The contents differ by index, so a digest paired with the wrong name would fail the check.
    paths.push_back(dir.writeFile(names[i], "contents " + std::to_string(i)));
  }
  // Lies outside the folder of the sum file, so its line must carry the full path.
  paths.push_back(outside.writeFile("far away.txt", "far"));
  testing::ReservingMemoryTable table;
  testing::appendScannedRows(table, TextList(paths));
  // A file the scan left out would weaken every later count, so the test stops here if one has no
  // row.
  ASSERT_EQ(table.rowCount(), static_cast<std::int32_t>(paths.size()));

  struct Case {
    DigestKind kind;
    const char* tool;
  };
  for (const Case c : {Case{DigestKind::md5, "md5sum"}, Case{DigestKind::sha1, "sha1sum"},
                       Case{DigestKind::sha256, "sha256sum"}}) {
    SCOPED_TRACE(c.tool);
    const std::string sumFile = dir.pathOf(std::string("list.") + sumFileExtension(c.kind));
    const SumFileText text = sumFileText(table, allRows(table), c.kind, dir.path().string());
    EXPECT_EQ(text.written, static_cast<std::int32_t>(paths.size()));
    ASSERT_TRUE(writeSumFile(sumFile, text.text).has_value());
    EXPECT_EQ(testing::readWholeFile(sumFile), text.text);
    EXPECT_EQ(text.text.find('\r'), std::string::npos);
    // The relative names are resolved against the current folder, hence the cd first. With
    // --strict a badly formed line also makes the exit status nonzero, so 0 means that each line
    // was both understood and matched.
    const std::string command = "cd " + quoted(dir.path().string()) + " && " + c.tool +
                                " --check --strict --quiet " + quoted(sumFile) + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << text.text;

    const Expected<SumCheckPlan> plan = planSumFileCheck(sumFile);
    ASSERT_TRUE(plan.has_value());
    testing::ReservingMemoryTable checked;
    RowMarks marks;
    // Taken before the scan adds its rows, because the finish uses this key to tell the rows of
    // its own scan from earlier ones.
    const RowKey firstKey = checked.nextRowKey();
    testing::appendScannedRows(checked, plan->pathsToScan());
    const SumCheckSummary summary = finishSumFileCheck(*plan, firstKey, checked, marks);
    EXPECT_EQ(summary.ok, static_cast<std::int32_t>(paths.size()));
    // With ok equal to the number of files and total equal to ok, no listed file was failed,
    // missing or unreadable, and no extra entry was read.
    EXPECT_EQ(summary.total, summary.ok);
  }
  // The check is no formality: a changed file fails it.
  std::ofstream(dir.pathOf("100%.txt"), std::ios::trunc) << "changed";
  // Uses the list.md5 left by the first pass of the loop, which still holds the digest of the
  // file's former contents.
  const std::string command =
      "cd " + quoted(dir.path().string()) + " && md5sum --check --quiet list.md5 >/dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}

TEST(SumFileWriterTest, AFailedWriteLeavesNoFileAndTheOldOneAsItWas) {
  testing::TempDir dir;
  // The parent folder does not exist. The write must report an error and must not create the
  // folder to make room for the file.
  EXPECT_FALSE(writeSumFile(dir.pathOf("no folder/list.md5"), "x\n").has_value());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no folder"));

  // A folder in the way of the name: the write fails and leaves nothing beside it.
  std::filesystem::create_directories(dir.path() / "taken.md5");
  const Expected<void> overFolder = writeSumFile(dir.pathOf("taken.md5"), "x\n");
  EXPECT_FALSE(overFolder.has_value());
  EXPECT_FALSE(overFolder.error().reason.empty());
  // Comparing the whole folder listing, not just the target name, would also reveal a temporary
  // file left behind.
  EXPECT_EQ(testing::namesIn(dir.path()), std::vector<std::string>{"taken.md5"});

  // Replacing an existing file gives the new text whole.
  const std::string old = dir.writeFile("list.md5", "old\n");
  ASSERT_TRUE(writeSumFile(old, "new text\n").has_value());
  EXPECT_EQ(testing::readWholeFile(old), "new text\n");
  // The listing is expected in name order, so list.md5 comes first although it was created after
  // taken.md5.
  EXPECT_EQ(testing::namesIn(dir.path()), (std::vector<std::string>{"list.md5", "taken.md5"}));

  // A folder no one may write to.
  std::filesystem::create_directories(dir.path() / "locked");
  ::chmod(dir.pathOf("locked").c_str(), 0555);
  // Root may write whatever the mode says, so mode 0555 proves nothing there. Asking access, not
  // looking at the user id, tests the very ability that matters.
  if (::access(dir.pathOf("locked").c_str(), W_OK) == 0) {
    GTEST_LOG_(INFO) << "running as a user who writes anywhere: the read-only folder is not tried";
  } else {
    EXPECT_FALSE(writeSumFile(dir.pathOf("locked/list.md5"), "x\n").has_value());
    // Mode 0555 still allows reading the folder, so it can be listed while it is locked.
    EXPECT_TRUE(testing::namesIn(dir.path() / "locked").empty());
  }
  ::chmod(dir.pathOf("locked").c_str(), 0755);
}

}  // namespace
}  // namespace tessvar
