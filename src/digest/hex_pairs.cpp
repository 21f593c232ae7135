/*
 * Spells bytes as hexadecimal text, high half first: 0x0A gives digits 0 and 10, so "0a".
 */
#include "digest/hex_pairs.h"

namespace tessvar {

Text formatHexPairs(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  Text text(count * 2, '0');
  for (std::size_t i = 0; i < count; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace tessvar
