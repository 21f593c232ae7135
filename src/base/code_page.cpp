/*
 * Measures characters by one of two rules chosen when the page is made: the byte pattern of UTF-8,
 * or a table of 256 lead-byte flags. A malformed or cut-off character counts as one byte, so a
 * caller stepping by the length moves on and stays within the text.
 */
#include "base/code_page.h"

namespace tessvar {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of a well-formed UTF-8 sequence at `pos`, or 1 for a malformed one.
std::size_t utf8Length(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 1;
  // C0 and C1 could begin only overlong forms, so they keep length 1, as a stray continuation byte
  // does.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  // E4 BD at the end of a text asks for 3 bytes where 2 are left, and gives 1.
  if (pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
  }
  return length;
}

}  // namespace

CodePage CodePage::doubleByte(const std::array<bool, 256>& leadBytes) {
  return CodePage(false, leadBytes);
}

CodePage CodePage::doubleByteHighBit() {
  std::array<bool, 256> leads{};
  for (std::size_t b = 0x80; b < 256; ++b) leads[b] = true;
  return CodePage(false, leads);
}

CodePage CodePage::utf8() { return CodePage(true, {}); }

std::size_t CodePage::charLength(std::string_view text, std::size_t pos) const {
  if (utf8_) return utf8Length(text, pos);
  const bool lead = leadBytes_[static_cast<unsigned char>(text[pos])];
  return (lead && pos + 1 < text.size()) ? 2 : 1;
}

}  // namespace tessvar
