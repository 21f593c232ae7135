#pragma once
// The tiny HTML of the program's formatted texts: line breaks, bold and links, as lines of runs.

#include <string_view>
#include <vector>

#include "base/text.h"

namespace tessvar {

// A stretch of text in one style. `link` is the target of the link it belongs to, or empty.
struct HtmlRun {
  Text text;
  bool bold = false;
  Text link;

  friend bool operator==(const HtmlRun&, const HtmlRun&) = default;
};

// One line: the runs between two line breaks; an empty line has none.
using HtmlLine = std::vector<HtmlRun>;

// The lines of `html`. Understands <br>, <b> and <a href=...> (quoted or unquoted value, any
// case); other tags are dropped, their text kept. Runs of white space show as one space, none
// at a line's start; &amp; &lt; &gt; &quot; &apos; &nbsp; and &#N; are decoded. Works on the
// bytes: no double-byte code page uses '<', '>', '&' or a space as a trail byte. Any thread.
std::vector<HtmlLine> parseSimpleHtml(std::string_view html);

}  // namespace tessvar
