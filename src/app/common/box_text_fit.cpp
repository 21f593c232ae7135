#include "app/common/box_text_fit.h"

#include <algorithm>

#include "base/ui_text.h"

namespace tessvar {
namespace {

// Pixels of a box beyond its text lines: title bar, margins and the row of the button.
constexpr int kBoxFrameHeight = 180;
constexpr std::size_t kFewestLines = 3;

}  // namespace

Text fitBoxTextToLines(const Text& text, std::size_t maxLines) {
  maxLines = std::max(maxLines, kFewestLines);
  std::size_t lines = 1;
  std::size_t cut = Text::npos;
  // Only the first lines matter: the search stops at the first line beyond what fits, so a
  // text of a million lines costs no more than a short one.
  for (std::size_t i = text.find('\n'); i != Text::npos && lines <= maxLines;
       i = text.find('\n', i + 1)) {
    // The last character ending the text opens no line of its own.
    if (i + 1 == text.size()) break;
    ++lines;
    if (lines == maxLines) cut = i + 1;
  }
  if (lines <= maxLines) return text;
  return text.substr(0, cut) + uiText(UiText::BoxTextCut);
}

std::size_t boxLinesForScreen(int screenHeight, int lineHeight) {
  if (lineHeight <= 0) return kFewestLines;
  const int lines = (screenHeight - kBoxFrameHeight) / lineHeight;
  return std::max<std::size_t>(kFewestLines, static_cast<std::size_t>(std::max(lines, 0)));
}

}  // namespace tessvar
