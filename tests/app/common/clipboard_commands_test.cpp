/*
 * Runs the copy commands against an in-memory table, a clipboard that records its writes and boxes
 * that record what they were asked to show, then compares both records with the exact texts
 * expected. A command finds its rows through the table's selection, so a test fills the rows, sets
 * the selection and runs the command in that order. The cases cover the text layouts, a missing
 * selection, several selected rows, an empty digest and a clipboard that refuses the text.
 */
#include "app/common/clipboard_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "results/memory_result_table.h"
#include "support/box_style_text.h"

namespace tessvar {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Expected texts are written as UTF-8 and compared in the system code page.
Text sys(std::string_view utf8) { return utf8ToSystemText(utf8); }

// Keeps a text even when it then refuses it, so a test can tell a refused write from one that was
// not tried.
class RecordingClipboard : public Clipboard {
 public:
  bool setText(const Text& text) override {
    writes.push_back(text);
    return accepts;
  }
  std::vector<Text> writes;
  bool accepts = true;
};

// One record for both kinds of box, so that a plain box in place of a timed one fails the
// comparison. Plain boxes carry timeout 0, and the defaulted equality compares every field, the
// owner included.
struct Box {
  bool timed = false;
  Text text;
  BoxStyle style;
  Text title;
  BoxOwner owner = BoxOwner::None;
  std::int32_t timeoutMs = 0;
  bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Box;
// without it a failed match would print the raw bytes of the object.
void PrintTo(const Box& box, std::ostream* out) {
  *out << (box.timed ? "timed box " : "box ") << ::testing::PrintToString(box.text) << " style "
       << boxStyleText(box.style) << " title " << ::testing::PrintToString(box.title)
       << (box.owner == BoxOwner::MainWindow ? " owned by the main window" : " unowned")
       << " timeout " << box.timeoutMs;
}

class RecordingBoxes : public MessageBoxes {
 public:
  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override {
    shown.push_back({false, text, style, title, owner, 0});
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t timeoutMs) override {
    shown.push_back({true, text, style, title, owner, timeoutMs});
    return 0;
  }
  std::vector<Box> shown;
};

using Command = void (*)(const ResultTable&, Clipboard&, MessageBoxes&);

constexpr BoxStyle kInfo{BoxIcon::Information, BoxModality::Task};
constexpr BoxStyle kError{BoxIcon::Error, BoxModality::Task};

// Converts its argument itself, so callers pass UTF-8 and must not pass text that sys() has
// already converted.
Box hintBox(std::string_view utf8) {
  return {false, sys(utf8), kInfo, sys("提示"), BoxOwner::None, 0};
}

class ClipboardCommandsTest : public ::testing::Test {
 protected:
  // One row: the example file.
  void addExampleRow() {
    const std::int32_t row = table.appendRow();
    // Column 5, the version, is empty, and column 7, the SHA256, is not set at all, which is why
    // the expected texts have no SHA256 field.
    const char* cells[] = {"a.txt", "ABC", "DEF", "3", "2024-5-6 7:8:9", "", "C:\\a.txt"};
    for (std::int32_t column = 0; column < 7; ++column)
      table.setCellText(row, column, cells[column]);
  }
  // Rows whose cells say which row and column they are, e.g. "r4c1".
  void addNumberedRows(std::int32_t rows) {
    for (std::int32_t i = 0; i < rows; ++i) {
      // Cell texts use the row number that appendRow gives, so they stay right when the table
      // already holds rows.
      const std::int32_t row = table.appendRow();
      for (std::int32_t column = 0; column < 7; ++column) {
        table.setCellText(row, column, "r" + std::to_string(row) + "c" + std::to_string(column));
      }
    }
  }

  MemoryResultTable table;
  RecordingClipboard clipboard;
  RecordingBoxes boxes;
};

// The copied pointer refers to a string of the test, which has to outlive the cases.
struct CopyCase {
  const char* what;
  Command command;
  const char* copied;  // UTF-8
  Box confirmation;
};

TEST_F(ClipboardCommandsTest, CopiesTheExampleRowByteForByte) {
  const std::string oneLine =
      "文件名：a.txt ， MD5：ABC ， SHA1：DEF ， 文件大小：3 ， 修改时间：2024-5-6 7:8:9 ， "
      "版本号： ， 文件路径：C:\\a.txt\r\n";
  const std::string sixLines =
      "文件名：a.txt\r\nMD5：ABC\r\nSHA1：DEF\r\n文件大小：3\r\n修改时间：2024-5-6 "
      "7:8:9\r\n路径：C:\\a.txt\r\n";
  const std::string rule = "ABC|无动作|进程MD5|文件名,a.txt";
  const CopyCase cases[] = {
      {"selected rows",
       copySelectedRows,
       oneLine.c_str(),
       {false, sys(oneLine), kInfo, sys("已复制"), BoxOwner::MainWindow, 0}},
      {"current row",
       copyCurrentRow,
       sixLines.c_str(),
       {false, sys(sixLines), kInfo, sys("复制完成"), BoxOwner::None, 0}},
      {"rule line", copyRuleLine, rule.c_str(),
       hintBox("复制完成，请在KELM进程拦截，批量添加中添加粘贴即可。 \r\n" + rule)},
      {"MD5", copyCurrentMd5, "ABC", hintBox("复制完成: ABC")},
      {"SHA1", copyCurrentSha1, "DEF", hintBox("复制完成: DEF")},
  };
  addExampleRow();
  table.setSelection({0});
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The records are emptied between commands because ElementsAre demands exactly one write and
    // one box; leftovers of the previous case would fail the next.
    clipboard.writes.clear();
    boxes.shown.clear();
    c.command(table, clipboard, boxes);
    EXPECT_THAT(clipboard.writes, ElementsAre(sys(c.copied)));
    EXPECT_THAT(boxes.shown, ElementsAre(c.confirmation));
  }
}

// A row with a SHA-256: its field and line follow SHA1's; the rule line stays as it is.
TEST_F(ClipboardCommandsTest, ARowWithASha256CopiesItAfterTheSha1) {
  const std::string oneLine =
      "文件名：a.txt ， MD5：ABC ， SHA1：DEF ， SHA256：FED ， 文件大小：3 ， 修改时间：2024-5-6 "
      "7:8:9 ， 版本号： ， 文件路径：C:\\a.txt\r\n";
  const std::string sevenLines =
      "文件名：a.txt\r\nMD5：ABC\r\nSHA1：DEF\r\nSHA256：FED\r\n文件大小：3\r\n修改时间：2024-5-6 "
      "7:8:9\r\n路径：C:\\a.txt\r\n";
  const std::string rule = "ABC|无动作|进程MD5|文件名,a.txt";
  const CopyCase cases[] = {
      {"selected rows",
       copySelectedRows,
       oneLine.c_str(),
       {false, sys(oneLine), kInfo, sys("已复制"), BoxOwner::MainWindow, 0}},
      {"current row",
       copyCurrentRow,
       sevenLines.c_str(),
       {false, sys(sevenLines), kInfo, sys("复制完成"), BoxOwner::None, 0}},
      {"rule line", copyRuleLine, rule.c_str(),
       hintBox("复制完成，请在KELM进程拦截，批量添加中添加粘贴即可。 \r\n" + rule)},
      {"SHA256", copyCurrentSha256, "FED", hintBox("复制完成: FED")},
  };
  addExampleRow();
  // Column 7 lies past the path in column 6, yet its field is expected right after SHA1's, so the
  // layouts can't simply follow the column order.
  table.setCellText(0, 7, "FED");
  table.setSelection({0});
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    clipboard.writes.clear();
    boxes.shown.clear();
    c.command(table, clipboard, boxes);
    EXPECT_THAT(clipboard.writes, ElementsAre(sys(c.copied)));
    EXPECT_THAT(boxes.shown, ElementsAre(c.confirmation));
  }
}

struct MissingCase {
  const char* what;
  Command command;
  Box box;
};

TEST_F(ClipboardCommandsTest, WithoutASelectionNothingIsCopiedAndABoxSaysSo) {
  // Copying selected rows reports differently from the others: a timed box of 5000 ms with no
  // modality given in its style, where the other commands show a plain task-modal box.
  const MissingCase cases[] = {
      {"current row", copyCurrentRow, hintBox("未选中任何数据")},
      {"selected rows",
       copySelectedRows,
       {true, sys("未选中任何行。"), BoxStyle{BoxIcon::Information}, sys("提示"), BoxOwner::None,
        5000}},
      {"MD5", copyCurrentMd5, hintBox("无任何数据")},
      {"SHA1", copyCurrentSha1, hintBox("无任何数据")},
      {"SHA256", copyCurrentSha256, hintBox("无任何数据")},
      {"rule line", copyRuleLine, hintBox("无任何数据")},
  };
  // An empty table and a filled one without a selection must behave alike; with three rows, a
  // command that fell back on row 0 would be caught.
  for (const std::int32_t rows : {0, 3}) {
    table.clearRows();
    addNumberedRows(rows);
    for (const MissingCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << ", " << rows << " rows");
      boxes.shown.clear();
      c.command(table, clipboard, boxes);
      // The writes are not cleared between cases, so a write by an earlier command also fails
      // here.
      EXPECT_THAT(clipboard.writes, IsEmpty());
      EXPECT_THAT(boxes.shown, ElementsAre(c.box));
    }
  }
}

// The one-line layout of a row made by addNumberedRows, in UTF-8.
std::string numberedOneLine(std::int32_t row) {
  const auto cell = [row](int column) {
    return "r" + std::to_string(row) + "c" + std::to_string(column);
  };
  return "文件名：" + cell(0) + " ， MD5：" + cell(1) + " ， SHA1：" + cell(2) + " ， 文件大小：" +
         cell(3) + " ， 修改时间：" + cell(4) + " ， 版本号：" + cell(5) + " ， 文件路径：" +
         cell(6) + "\r\n";
}

TEST_F(ClipboardCommandsTest, CurrentRowIsTheLowestSelectedAndSelectedRowsGoTopDown) {
  addNumberedRows(8);
  // The rows are given high to low: the current row must be 2, and the selected rows must come out
  // as 2, then 7, whatever order the selection was set in.
  table.setSelection({7, 2});
  const struct {
    const char* what;
    Command command;
    std::string copied;  // UTF-8
  } cases[] = {
      {"selected rows", copySelectedRows, numberedOneLine(2) + numberedOneLine(7)},
      {"current row", copyCurrentRow,
       "文件名：r2c0\r\nMD5：r2c1\r\nSHA1：r2c2\r\n文件大小：r2c3\r\n修改时间：r2c4\r\n路径：r2c6\r"
       "\n"},
      {"MD5", copyCurrentMd5, "r2c1"},
      {"SHA1", copyCurrentSha1, "r2c2"},
      {"rule line", copyRuleLine, "r2c1|无动作|进程MD5|文件名,r2c0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clipboard.writes.clear();
    c.command(table, clipboard, boxes);
    EXPECT_THAT(clipboard.writes, ElementsAre(sys(c.copied)));
  }
}

TEST_F(ClipboardCommandsTest, EmptyDigestIsCopiedAsEmpty) {
  addExampleRow();
  table.setCellText(0, 1, "");
  table.setSelection({0});
  copyCurrentMd5(table, clipboard, boxes);
  // An empty digest still counts as a copy: one write of an empty text, and the usual confirmation
  // with nothing after its colon.
  EXPECT_THAT(clipboard.writes, ElementsAre(""));
  EXPECT_THAT(boxes.shown, ElementsAre(hintBox("复制完成: ")));
}

struct RefusedCase {
  const char* what;
  Command command;
  BoxOwner owner;
};

TEST_F(ClipboardCommandsTest, RefusedClipboardGetsAnErrorBoxInsteadOfTheConfirmation) {
  const RefusedCase cases[] = {
      {"selected rows", copySelectedRows, BoxOwner::MainWindow},
      {"current row", copyCurrentRow, BoxOwner::None},
      {"MD5", copyCurrentMd5, BoxOwner::None},
      {"SHA1", copyCurrentSha1, BoxOwner::None},
      {"rule line", copyRuleLine, BoxOwner::None},
  };
  addExampleRow();
  table.setSelection({0});
  clipboard.accepts = false;
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    clipboard.writes.clear();
    boxes.shown.clear();
    c.command(table, clipboard, boxes);
    // One write was tried and refused. The command must not try again, and the error box must be
    // the sole box, with no confirmation beside it.
    EXPECT_EQ(clipboard.writes.size(), 1u);
    EXPECT_THAT(boxes.shown, ElementsAre(Box{false, sys("无法写入剪贴板，数据没有复制。"), kError,
                                             sys("提示"), c.owner, 0}));
  }
}

}  // namespace
}  // namespace tessvar
