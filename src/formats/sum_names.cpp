/*
 * Turns a file name into text that stays on one line and back again, byte by byte, so that
 * unescaping an escaped name gives the same bytes.
 */
#include "formats/sum_names.h"

namespace tessvar {

EscapedName escapeSumName(std::string_view name) {
  EscapedName out;
  out.text.reserve(name.size());
  for (char c : name) {
    switch (c) {
      case '\\':
        out.text += "\\\\";
        out.escaped = true;
        break;
      case '\n':
        out.text += "\\n";
        out.escaped = true;
        break;
      case '\r':
        out.text += "\\r";
        out.escaped = true;
        break;
      default:
        out.text += c;
    }
  }
  return out;
}

std::optional<Text> unescapeSumName(std::string_view text) {
  Text name;
  name.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      name += text[i];
      continue;
    }
    // Steps onto the byte after the backslash, so the pair is consumed together: the three bytes
    // a, backslash, n give a and LF. A backslash as the last byte has no partner.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        name += '\\';
        break;
      case 'n':
        name += '\n';
        break;
      case 'r':
        name += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return name;
}

}  // namespace tessvar
