/*
 * Checks that a box text with too many lines is cut to a given number of lines closing with a
 * mark, and that the line count worked out from screen height and line height keeps the box on the
 * screen.
 */
#include "app/common/box_text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/ui_text.h"

namespace tessvar {
namespace {

TEST(BoxTextFitTest, TextTallerThanTheScreenIsCutWithAMark) {
  const Text cut = uiText(UiText::BoxTextCut);
  struct Case {
    Text text;
    std::size_t maxLines;
    Text expected;
  };
  const Case cases[] = {
      {"a\r\nb\r\nc", 3, "a\r\nb\r\nc"},
      {"a\r\nb\r\nc\r\n", 3, "a\r\nb\r\nc\r\n"},  // a closing line end opens no line
      {"a\r\nb\r\nc\r\nd", 3, "a\r\nb\r\n" + cut},
      {"one line", 3, "one line"},
      {"a\nb\nc\nd\ne", 1, "a\nb\n" + cut},  // never fewer than three lines
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitBoxTextToLines(c.text, c.maxLines), c.expected) << c.text;
  }
}

TEST(BoxTextFitTest, TheBoxOfThousandsOfCopiedRowsFitsTheScreen) {
  Text text = "已复制\r\n";
  for (int row = 0; row < 2000; ++row) text += "row " + std::to_string(row) + "\r\n";
  const std::size_t lines = boxLinesForScreen(1024, 16);
  const Text fitted = fitBoxTextToLines(text, lines);
  EXPECT_LE(static_cast<std::size_t>(std::count(fitted.begin(), fitted.end(), '\n')) + 1, lines);
  // At 16 a line plus the fixed 180, 52 lines need 1012 of the 1024 and 53 would need 1028, so any
  // count above 52 fails here.
  EXPECT_LE(static_cast<int>(lines) * 16 + 180, 1024);
  EXPECT_EQ(fitted.rfind("已复制\r\nrow 0\r\n", 0), 0u);
  EXPECT_EQ(boxLinesForScreen(100, 16), 3u);
  EXPECT_EQ(boxLinesForScreen(1024, 0), 3u);
}

}  // namespace
}  // namespace tessvar
