/*
 * Checks how many bytes the character at a position takes, in UTF-8 and in double-byte code pages.
 * A table of cases drives one parameterised test, and a second test supplies its own lead bytes.
 * Broken or cut-off characters must measure one byte.
 */
#include "base/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace tessvar {
namespace {

struct CharCase {
  const char* what;
  bool utf8;
  std::string text;
  std::size_t pos;
  std::size_t length;
};

class CharLengthTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(CharLengthTest, MeasuresTheCharacterAtPos) {
  const CharCase& c = GetParam();
  const CodePage page = c.utf8 ? CodePage::utf8() : CodePage::doubleByteHighBit();
  EXPECT_EQ(page.charLength(c.text, c.pos), c.length) << c.what;
}

// The byte 0x5C shows the difference: after the lead 0xB5 in a double-byte page it belongs to the
// character, length 2, while after 0xE6 in UTF-8 it is no continuation byte, so the lead counts
// alone, length 1.
INSTANTIATE_TEST_SUITE_P(
    BothCodePages, CharLengthTest,
    ::testing::Values(CharCase{"ascii in double-byte", false, "ab", 0, 1},
                      CharCase{"lead byte takes the next", false, "\xB5\x5C", 0, 2},
                      CharCase{"lead byte takes an ascii letter", false, "\x81\x61x", 0, 2},
                      CharCase{"lead byte at the end stands alone", false, "a\xB5", 1, 1},
                      CharCase{"ascii in utf-8", true, "ab", 1, 1},
                      CharCase{"two-byte utf-8", true, "\xC3\xA9", 0, 2},
                      CharCase{"three-byte utf-8", true, "\xE6\x96\x87", 0, 3},
                      CharCase{"four-byte utf-8", true, "\xF0\x9F\x98\x80", 0, 4},
                      CharCase{"stray continuation byte", true, "\x80z", 0, 1},
                      CharCase{"lead without its continuation", true, "\xE6\x5C", 0, 1},
                      CharCase{"truncated sequence at the end", true, "\xE6\x96", 0, 1},
                      CharCase{"overlong lead byte", true, "\xC0\xAF", 0, 1}));

TEST(CodePageTest, LeadByteTableDecides) {
  std::array<bool, 256> leads{};
  leads[0x81] = true;
  // Only 0x81 is marked, so 0xA1 measures 1 before the same 0x40 although its high bit is set too.
  const CodePage page = CodePage::doubleByte(leads);
  EXPECT_EQ(page.charLength("\x81\x40", 0), 2u);
  EXPECT_EQ(page.charLength("\xA1\x40", 0), 1u);
}

}  // namespace
}  // namespace tessvar
