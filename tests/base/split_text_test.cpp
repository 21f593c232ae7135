/*
 * Checks how a text is cut into a list of items at a separator, under a double-byte code page and
 * under UTF-8. One table of cases drives the parameterised test, which compares the whole list and
 * then each item by its number; a separate death test covers numbers outside the list. The code
 * page matters because a separator's byte may also be the second half of a character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_list.h"
#include "support/fault_capture.h"

namespace tessvar {
namespace {

struct SplitCase {
  const char* what;
  bool utf8;
  std::string text;
  std::string separator;
  std::vector<std::string> items;
};

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, GivesTheItemsInOrder) {
  const SplitCase& c = GetParam();
  // In the double-byte page a high byte takes the next one with it: in "\x81\r\nx" the CR belongs
  // to \x81, no CR LF is left, and the text stays one item. In UTF-8 a stray \xE6 does not swallow
  // the "/" after it.
  const CodePage page = c.utf8 ? CodePage::utf8() : CodePage::doubleByteHighBit();
  const TextList list = splitText(c.text, c.separator, page);
  EXPECT_EQ(list.items(), c.items) << c.what;
  ASSERT_EQ(list.count(), static_cast<std::int32_t>(c.items.size()));
  // Items are numbered from 1, so item(1) is items[0] and item(count()) is the last.
  for (std::int32_t i = 1; i <= list.count(); ++i) EXPECT_EQ(list.item(i), c.items[i - 1]);
}

using V = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    BothCodePages, SplitTextTest,
    ::testing::Values(
        SplitCase{"empty text", false, "", "\r\n", V{}},
        SplitCase{"no separator", false, "C:\\a.txt", "\r\n", V{"C:\\a.txt"}},
        SplitCase{"trailing separator adds nothing", false, "a\r\nb\r\n", "\r\n", V{"a", "b"}},
        SplitCase{"two in a row give an empty item", false, "a\r\n\r\nb", "\r\n", V{"a", "", "b"}},
        SplitCase{"leading separator gives an empty item", false, "\\a", "\\", V{"", "a"}},
        SplitCase{"separator alone", false, "\\", "\\", V{""}},
        SplitCase{"path", false, "C:\\a\\b\\c.txt", "\\", V{"C:", "a", "b", "c.txt"}},
        SplitCase{"UNC path", false, "\\\\server\\share\\x.bin", "\\",
                  V{"", "", "server", "share", "x.bin"}},
        SplitCase{"slash is no backslash", false, "C:/a/b.txt", "\\", V{"C:/a/b.txt"}},
        SplitCase{"backslash as a second byte", false, "C:\\\xB5\x5C\xC3\xFB.txt", "\\",
                  V{"C:", "\xB5\x5C\xC3\xFB.txt"}},
        SplitCase{"a CR LF after a lead byte", false, "\x81\r\nx", "\r\n", V{"\x81\r\nx"}},
        SplitCase{"utf-8 paths", true, "/\xE6\x96\x87/\xE4\xBB\xB6.txt", "/",
                  V{"", "\xE6\x96\x87", "\xE4\xBB\xB6.txt"}},
        SplitCase{"utf-8 list", true, "/a/\xE6\x96\x87\r\n/b\r\n", "\r\n",
                  V{"/a/\xE6\x96\x87", "/b"}},
        SplitCase{"malformed utf-8 before a separator", true, "\xE6/x", "/", V{"\xE6", "x"}}));

TEST(TextListDeathTest, AddressingOutsideTheListTakesTheFaultRoad) {
  const TextList list = splitText("a\r\nb", "\r\n", CodePage::utf8());
  // The statement runs in a child process, so neither the exit nor the fault printing touches the
  // other tests. Number 0 lies below the first item and gives fault 4.
  EXPECT_EXIT(
      {
        testing::printFaultsToStandardError();
        list.item(0);
      },
      ::testing::ExitedWithCode(testing::kStatusMinusOne), "fault 4");
  // The list holds two items, so 3 is the first number past its end, which gives a different fault
  // from 0.
  EXPECT_EXIT(
      {
        testing::printFaultsToStandardError();
        list.item(3);
      },
      ::testing::ExitedWithCode(testing::kStatusMinusOne), "fault 1");
}

}  // namespace
}  // namespace tessvar
