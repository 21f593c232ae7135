#include "formats/csv_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/text_convert.h"

namespace tessvar {
namespace {

// Strict UTF-8 as a CSV reader checks it, apart from the cell encoder: the system converter's
// view (iconv; on Windows, the UTF-8 decoder that refuses invalid bytes).
bool validUtf8(const std::string& text) {
#ifdef _WIN32
  return convertUtf8To(text, "65001").has_value();
#else
  return convertUtf8To(text, "UTF-16LE").has_value();
#endif
}

TEST(CsvCellTest, EveryNameBecomesValidUtf8AndDistinctNamesStayDistinct) {
  const std::vector<std::string> names = {
      "plain.txt",
      "文件.txt",              // valid UTF-8 stays as it is
      "\xCE\xC4\xBC\xFE.txt",  // 文件 in GBK bytes
      "\xEF\xBF\xBD"
      "CE\xEF\xBF\xBD"
      "C4.txt",        // a name that reads like the escape of the above
      "\xEF\xBF\xBD",  // U+FFFD alone
      "\xEF\xBF\xBD\xEF\xBF\xBD",
      "\xED\xA0\x80",      // an encoded surrogate is not UTF-8
      "\xC0\xAF",          // nor an overlong form
      "\xF4\x90\x80\x80",  // nor a code point past U+10FFFF
      "\xF0\x9F\x98\x80",  // a character outside the BMP is
      "\xE6\x96",          // a character cut short
      "a\x80"
      "b",
      "",
  };
  std::set<std::string> encoded;
  for (const std::string& name : names) {
    const std::string cell = encodeCsvCell(name);
    EXPECT_TRUE(validUtf8(cell)) << ::testing::PrintToString(name);
    if (validUtf8(name) && name.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(cell, name);
    }
    const CsvCell back = decodeCsvCell(cell);
    EXPECT_EQ(back.text, name) << ::testing::PrintToString(cell);
    EXPECT_EQ(back.rawBytes, !validUtf8(name)) << ::testing::PrintToString(name);
    encoded.insert(cell);
  }
  EXPECT_EQ(encoded.size(), names.size());
  EXPECT_EQ(encodeCsvCell("\xCE\xC4"),
            "\xEF\xBF\xBD"
            "CE\xEF\xBF\xBD"
            "C4");
}

}  // namespace
}  // namespace tessvar
