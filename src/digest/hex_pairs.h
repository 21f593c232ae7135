#pragma once
// The one text form of every digest.

#include <cstddef>
#include <cstdint>

#include "base/text.h"

namespace tessvar {

// Two lowercase hexadecimal digits per byte, "0"-padded, no separators; the empty text for no
// bytes. Any thread.
Text formatHexPairs(const std::uint8_t* bytes, std::size_t count);

}  // namespace tessvar
