// Files named on the program's command line: scanned as a drop of them would be, in their
// order, folders passed over; no operands, no scan.

#include <gtest/gtest.h>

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
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(runChild("command-line", &output, c.args, dir.path().string()), 0) << c.what;
    EXPECT_EQ(printedRows(output), c.rows) << c.what << "\n" << output;
    EXPECT_EQ(output.find("BOX"), std::string::npos) << c.what << ": " << output;
  }
}

}  // namespace
}  // namespace tessvar::testing
