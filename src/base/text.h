#pragma once
// Texts of this program: byte strings in the system code page, lengths in bytes.

#include <string>
#include <string_view>

namespace tessvar {

// A text in the system code page (UTF-8 on Linux, the ANSI code page on Windows).
using Text = std::string;

// The line end of every text this program writes.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace tessvar
