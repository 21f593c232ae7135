// The PathListText of a drop, as both desktop programs build it.

#include "app/common/path_list_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessvar {
namespace {

TEST(PathListTextTest, OnePathStandsAloneAndSeveralEachEndWithCrLf) {
  struct Case {
    std::vector<Text> paths;
    Text expected;
  };
  // "\xce\xc4\xbc\xfe" is 文件 in GBK: the bytes pass through untouched.
  const Case cases[] = {
      {{}, ""},
      {{"/a/one file.txt"}, "/a/one file.txt"},
      {{"/a", "/b", "/c"}, "/a\r\n/b\r\n/c\r\n"},
      {{"C:\\d\\100% #1.txt", "C:\\d\\\xce\xc4\xbc\xfe.txt"},
       "C:\\d\\100% #1.txt\r\nC:\\d\\\xce\xc4\xbc\xfe.txt\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(pathListText(c.paths), c.expected);
}

}  // namespace
}  // namespace tessvar
