#include "base/text_convert.h"

#include <gtest/gtest.h>

#include <string>

namespace tessvar {
namespace {

// The wide form is what the W functions of Windows take: the same characters, one wchar_t each
// (none of these lies outside the basic plane), and back to the same bytes.
TEST(WideTextTest, SystemTextRoundTripsThroughWideCharacters) {
  struct Case {
    const char* what;
    std::wstring wide;
  };
  for (const Case& c : {Case{"empty", L""}, Case{"ascii", L"C:\\files\\a b.txt"},
                        Case{"Chinese", L"C:\\\u6587\u4EF6\\\u8868\u683C.csv"}}) {
    EXPECT_EQ(systemTextToWide(wideToSystemText(c.wide)), c.wide) << c.what;
  }
  EXPECT_EQ(wideToSystemText(L"\u6587"), utf8ToSystemText("\xE6\x96\x87"));
}

}  // namespace
}  // namespace tessvar
