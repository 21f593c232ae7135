#pragma once
// A path the system gives as wide text, made into a path the ANSI functions open: the same
// file or nothing, never a look-alike that best fit would pick.

#include <optional>
#include <string_view>

#include "base/text.h"

namespace tessvar::win32 {

// The longest path, in characters without the terminating zero, that the ANSI file functions
// take.
inline constexpr std::size_t kAnsiPathLimit = 259;

// `widePath` in the ANSI code page when every character converts exactly and it fits the ANSI
// functions; otherwise its short 8.3 form when that converts and fits; otherwise nothing (the
// caller reports the name). Any thread.
std::optional<Text> ansiPathFor(std::wstring_view widePath);

// `widePath` as text for showing to the user: characters the ANSI code page lacks become '?'.
// Any thread.
Text displayTextFor(std::wstring_view widePath);

}  // namespace tessvar::win32
