/*
 * Checks the hex text of byte arrays against fixed strings: leading zeros are kept, so 0x0a gives
 * "0a", letters are lowercase, and no bytes give empty text.
 */
#include "digest/hex_pairs.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessvar {
namespace {

TEST(FormatHexPairsTest, TwoLowercaseDigitsPerByte) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{0x00}, "00"},
      {{0x0a}, "0a"},
      {{0xff}, "ff"},
      {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}, "0123456789abcdef"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatHexPairs(c.bytes.data(), c.bytes.size()), c.text);
  }
}

}  // namespace
}  // namespace tessvar
