#pragma once
// Where a character ends, for the two kinds of code page this program meets.

#include <array>
#include <cstddef>
#include <string_view>

namespace tessvar {

class CodePage {
 public:
  // Windows' double-byte rule: a lead byte takes the byte after it with it.
  // `leadBytes[b]` is true for every lead byte b. Any thread.
  static CodePage doubleByte(const std::array<bool, 256>& leadBytes);
  // The double-byte rule in its plain form: every byte of 0x80 or above leads. Any thread.
  static CodePage doubleByteHighBit();
  // UTF-8: the lead byte gives the length; a malformed byte is one character. Any thread.
  static CodePage utf8();
  // The code page of this process's texts (UTF-8 on Linux, the ANSI code page on Windows).
  // Any thread.
  static const CodePage& system();

  // Length in bytes of the character that starts at `text[pos]` (1 at least, never past the
  // end of `text`). `pos` must be below `text.size()`. Any thread.
  std::size_t charLength(std::string_view text, std::size_t pos) const;

  // True for the UTF-8 kind. Any thread.
  bool isUtf8() const { return utf8_; }

 private:
  CodePage(bool utf8, const std::array<bool, 256>& leadBytes)
      : utf8_(utf8), leadBytes_(leadBytes) {}

  bool utf8_;
  std::array<bool, 256> leadBytes_;
};

}  // namespace tessvar
