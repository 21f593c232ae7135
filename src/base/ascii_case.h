#pragma once
// Letter case of ASCII texts such as hexadecimal digests.

#include "base/text.h"

namespace tessvar {

// `text` with A to Z lowered, or with a to z raised when `lowercase` is false; no other byte
// changes. Any thread.
inline Text inAsciiCase(Text text, bool lowercase) {
  for (char& c : text) {
    if (lowercase && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    if (!lowercase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return text;
}

}  // namespace tessvar
