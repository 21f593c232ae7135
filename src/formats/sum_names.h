#pragma once
// File names in sum lines: a name holding a backslash, CR or LF is written escaped, and the line
// that holds it starts with a backslash.

#include <optional>
#include <string_view>

#include "base/text.h"

namespace tessvar {

// `name` with "\" as "\\", LF as "\n" and CR as "\r"; `escaped` tells whether anything changed
// (the line must then start with a backslash). Any thread.
struct EscapedName {
  Text text;
  bool escaped = false;
};
EscapedName escapeSumName(std::string_view name);

// The name that escapeSumName turned into `text`; nothing for a backslash followed by anything
// but "\", "n" or "r", or for a trailing lone backslash. Any thread.
std::optional<Text> unescapeSumName(std::string_view text);

}  // namespace tessvar
