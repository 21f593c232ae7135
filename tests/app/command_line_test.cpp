// Files named on the program's command line: scanned as a drop of them would be, in their
// order, folders passed over; no operands, no scan. A sum file named by --check is verified.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "child_modes.h"
#include "qt_test_support.h"
#include "support/gbk.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

// The "ROW name|md5|sha1|path" lines of a child's output, without the prefix.
std::vector<std::string> printedRows(const std::string& output) {
  std::vector<std::string> rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("ROW ")) rows.push_back(line.substr(4));
  }
  return rows;
}

// Every "BOX title|text" line of a child's output, as one text.
std::string printedBoxes(const std::string& output) {
  std::string boxes;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("BOX ")) boxes += line + "\n";
  }
  return boxes;
}

std::string expectedRow(const std::string& name, const std::string& bytes,
                        const std::string& path) {
  return name + "|" + upper(md5Hex(bytes)) + "|" + upper(sha1Hex(bytes)) + "|" + path;
}

TEST(CommandLineTest, NamedFilesBecomeRowsInTheirOrderAndFoldersArePassedOver) {
  TempDir dir;
  const std::string utf8Name = "报告 1%.txt";
  const std::string gbkName = toGbk("指纹") + "#2.bin";
  const std::string utf8Bytes = "first file\n";
  const std::string gbkBytes(70000, '\x5a');
  const std::string utf8Path = dir.writeFile(utf8Name, utf8Bytes);
  const std::string gbkPath = dir.writeFile(gbkName, gbkBytes);
  std::filesystem::create_directory(dir.path() / "子目录");
  const std::string dashBytes = "a file whose name looks like an option";
  const std::string dashPath = dir.writeFile("--check", dashBytes);

  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"no operands: a bare start", {}, {}},
      {"full paths and a folder",
       {gbkPath, dir.pathOf("子目录"), utf8Path},
       {expectedRow(gbkName, gbkBytes, gbkPath), expectedRow(utf8Name, utf8Bytes, utf8Path)}},
      {"paths relative to the current folder",
       {"./" + utf8Name, "子目录", gbkName},
       {expectedRow(utf8Name, utf8Bytes, utf8Path), expectedRow(gbkName, gbkBytes, gbkPath)}},
      {"--check without its file: said on standard error, the rest goes on",
       {utf8Path, "--check"},
       {expectedRow(utf8Name, utf8Bytes, utf8Path)}},
      {"after --, an operand is a file however it begins",
       {"--", "--check"},
       {expectedRow("--check", dashBytes, dashPath)}},
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(runChild("command-line", &output, c.args, dir.path().string()), 0) << c.what;
    EXPECT_EQ(printedRows(output), c.rows) << c.what << "\n" << output;
    EXPECT_EQ(output.find("BOX"), std::string::npos) << c.what << ": " << output;
  }
}

// `tessvar --check FILE` from a terminal: the window opens, scans what the sum file lists and
// shows each file's verdict and the summary; files named beside it are scanned first.
TEST(CommandLineTest, CheckVerifiesTheNamedSumFileInTheWindow) {
  TempDir dir;
  dir.writeFile("same.txt", "same");
  dir.writeFile("报告 1%.txt", "before");
  dir.writeFile("extra.bin", "scanned, not listed");
  ASSERT_EQ(
      std::system(
          ("cd '" + dir.path().string() + "' && md5sum same.txt '报告 1%.txt' > MD5SUMS").c_str()),
      0);
  dir.writeFile("报告 1%.txt", "after");
  const std::string summary = "共2个：一致1，不一致1，缺失0，无法读取0";

  std::string output;
  EXPECT_EQ(runChild("check", &output, {dir.pathOf("extra.bin"), "--check", "MD5SUMS"},
                     dir.path().string()),
            0);
  EXPECT_EQ(printedRows(output),
            (std::vector<std::string>{"extra.bin|", "same.txt|一致", "报告 1%.txt|不一致"}))
      << output;
  EXPECT_NE(output.find("STATUS " + summary + "\n"), std::string::npos) << output;
  EXPECT_TRUE(printedBoxes(output).find(summary) != std::string::npos)
      << "also in a box: " << output;

  // A sum file that is not there: a box says so, and nothing is listed.
  EXPECT_EQ(runChild("check", &output, {"--check", "nowhere.md5"}, dir.path().string()), 0);
  EXPECT_TRUE(printedRows(output).empty()) << output;
  // The box names the file (its text may run over several lines).
  EXPECT_NE(output.find("BOX "), std::string::npos) << output;
  EXPECT_NE(output.find("nowhere.md5"), std::string::npos) << output;
}

}  // namespace
}  // namespace tessvar::testing
