#pragma once
// A message box text cut to the lines a screen can show, so that the box's button stays
// within reach (the confirmation after copying thousands of rows lists every one).

#include <cstddef>

#include "base/text.h"

namespace tessvar {

// `text` as it is when it has at most `maxLines` lines; otherwise its first `maxLines - 1`
// lines followed by a line of "…". Lines end at "\n" (a "\r\n" stays whole). Any thread.
Text fitBoxTextToLines(const Text& text, std::size_t maxLines);

// The lines of a box that fit a screen `screenHeight` pixels tall, in lines `lineHeight`
// pixels tall, leaving room for the title, the icon and the button; at least 3. Any thread.
std::size_t boxLinesForScreen(int screenHeight, int lineHeight);

}  // namespace tessvar
