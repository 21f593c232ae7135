#pragma once
// Conversion of UTF-8 sources into the system code page, and between named code pages.

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace tessvar {

// `utf8` in the system code page; characters that it lacks become '?'. Any thread.
Text utf8ToSystemText(std::string_view utf8);

// `text` in the system code page as UTF-8 (for toolkits that want UTF-8). Any thread.
std::string systemTextToUtf8(std::string_view text);

// `utf8` converted to the code page named `codePage` (an iconv name such as "GBK" on Linux,
// a code page number such as "936" on Windows); nothing when it cannot be converted. Any thread.
std::optional<std::string> convertUtf8To(std::string_view utf8, const char* codePage);

// `text` in the system code page as wide characters (UTF-16 on Windows, for its W functions).
// Any thread.
std::wstring systemTextToWide(std::string_view text);

// `wide` in the system code page; characters that it lacks become '?' or a close likeness. Any
// thread.
Text wideToSystemText(std::wstring_view wide);

// `text`, written in the code page named `codePage` (named as for convertUtf8To), in the system
// code page; nothing when a byte sequence is not valid in `codePage`. Any thread.
std::optional<Text> convertToSystemText(std::string_view text, const char* codePage);

}  // namespace tessvar
