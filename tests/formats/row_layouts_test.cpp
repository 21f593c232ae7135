/*
 * Pins the three text layouts of a result row as exact strings: the block of lines, the one-line
 * form and the rule line. Each case fills row 0 of a fresh MemoryResultTable and compares the
 * formatters' output with texts that sys converts from UTF-8, the same conversion the cells go
 * through. A second test formats rows that the table does not have.
 */
#include "formats/row_layouts.h"

#include <gtest/gtest.h>

#include "base/text_convert.h"
#include "results/memory_result_table.h"

namespace tessvar {
namespace {

// Expected texts are written as UTF-8 and compared in the system code page.
Text sys(std::string_view utf8) { return utf8ToSystemText(utf8); }

struct LayoutCase {
  const char* what;
  // The array index is the column number: name, MD5, SHA1, size, time, version, path, SHA256. The
  // block of lines leaves out the version in cell 5, and an empty cell 7 drops the SHA256 label as
  // well.
  std::array<const char*, 8> cells;  // the seven, then SHA256
  const char* lines;                 // UTF-8
  const char* oneLine;               // UTF-8
  const char* rule;                  // UTF-8
};

TEST(RowLayoutsTest, LabelsEveryFieldAndCopiesCellsUnchanged) {
  const LayoutCase cases[] = {
      {"empty cells keep their labels",
       {"", "", "", "", "", "", "", ""},
       "文件名：\r\nMD5：\r\nSHA1：\r\n文件大小：\r\n修改时间：\r\n路径：\r\n",
       "文件名： ， MD5： ， SHA1： ， 文件大小： ， 修改时间： ， 版本号： ， 文件路径：\r\n",
       "|无动作|进程MD5|文件名,"},
      {"separators inside cells stay as they are",
       {"x ， y", "a|b", "\r\n", "1", "t", "1.0.0.1", "C:\\x ， y|z", ""},
       "文件名：x ， y\r\nMD5：a|b\r\nSHA1：\r\n\r\n文件大小：1\r\n修改时间：t\r\n路径：C:\\x ， "
       "y|z\r\n",
       "文件名：x ， y ， MD5：a|b ， SHA1：\r\n ， 文件大小：1 ， 修改时间：t ， 版本号：1.0.0.1 "
       "， "
       "文件路径：C:\\x ， y|z\r\n",
       "a|b|无动作|进程MD5|文件名,x ， y"},
      {"a SHA-256 gets its own line and field right after SHA1's",
       {"a.bin", "M", "S", "3", "t", "", "/a.bin", "e3b0 ， |"},
       "文件名：a.bin\r\nMD5：M\r\nSHA1：S\r\nSHA256：e3b0 ， |\r\n文件大小：3\r\n修改时间：t\r\n"
       "路径：/a.bin\r\n",
       "文件名：a.bin ， MD5：M ， SHA1：S ， SHA256：e3b0 ， | ， 文件大小：3 ， 修改时间：t ， "
       "版本号： ， 文件路径：/a.bin\r\n",
       "M|无动作|进程MD5|文件名,a.bin"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryResultTable table;
    // The row has to exist first, because a write outside the table is dropped.
    table.appendRow();
    for (std::int32_t column = 0; column < 8; ++column) {
      table.setCellText(0, column, sys(c.cells[static_cast<std::size_t>(column)]));
    }
    EXPECT_EQ(formatRowLines(table, 0), sys(c.lines));
    EXPECT_EQ(formatRowOneLine(table, 0), sys(c.oneLine));
    EXPECT_EQ(formatRuleLine(table, 0), sys(c.rule));
  }
}

TEST(RowLayoutsTest, RowOutsideTheTableLaysOutAsEmptyCells) {
  const MemoryResultTable table;
  EXPECT_EQ(formatRowLines(table, -1),
            sys("文件名：\r\nMD5：\r\nSHA1：\r\n文件大小：\r\n修改时间：\r\n路径：\r\n"));
  EXPECT_EQ(formatRuleLine(table, 3), sys("|无动作|进程MD5|文件名,"));
}

}  // namespace
}  // namespace tessvar
