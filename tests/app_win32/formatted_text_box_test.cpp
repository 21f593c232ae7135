/*
 * Drives the formatted text box through window messages and checks what it lays out, opens,
 * underlines and paints. The fixture supplies a parent window and swaps the link opener for one
 * that records targets in `opened_`. A typical test makes a box, reads its runs with
 * `formattedTextLayout`, then uses the runs' rectangles both as places to send mouse messages and
 * as areas in which `Snapshot` counts pixels. Those rectangles are in the box's client
 * coordinates, so the screen position has to be worked out wherever the real pointer is moved.
 */
#include "app/win32/formatted_text_box.h"
#include "app/win32/song_font.h"
#include "app/win32/win32_handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/common/about_content.h"
#include "app/common/simple_html.h"
#include "app_win32/window_test_support.h"
#include "support/gbk.h"

namespace tessvar::win32 {
namespace {

using tessvar::testing::toGbk;

// Packs the middle of a rectangle the way mouse messages carry it: a rectangle from (0, 0) to (40,
// 12) gives x 20, y 6.
LPARAM clientPoint(const RECT& rect) {
  return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// A hidden top-level window holding the box at (8, 8).
class FormattedTextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 100, 100, 400, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    // The callback captures `this`, so it must not outlive the fixture; `TearDown` takes it out
    // again.
    setLinkOpenerForTesting([this](const Text& target) { opened_.push_back(target); });
  }
  void TearDown() override {
    setLinkOpenerForTesting(nullptr);
    // Child windows go with their parent, so a test may leave its box to this call.
    DestroyWindow(parent_);
  }

  // `width` and `height` are the box's size, not its far corner. A failed creation is reported
  // with EXPECT, since ASSERT can't be used in a function that returns a value; the caller then
  // goes on with a null handle.
  HWND makeBox(const Text& html, int width = 352, int height = 96) {
    const HWND box = createFormattedTextBox(parent_, 1, RECT{8, 8, 8 + width, 8 + height}, html);
    EXPECT_NE(box, nullptr);
    return box;
  }

  HWND parent_ = nullptr;
  std::vector<Text> opened_;
};

TEST_F(FormattedTextBoxTest, AboutContentShowsAsSevenRowsInTheBox) {
  const HWND box = makeBox(aboutContent());
  const std::vector<LaidOutRun> runs = formattedTextLayout(box);
  const auto description = parseSimpleHtml(aboutContent());
  // `rows` and `description` are indexed by fixed numbers below, so a different count has to stop
  // the test here.
  ASSERT_EQ(description.size(), 7u);
  ASSERT_FALSE(runs.empty());

  std::vector<std::vector<LaidOutRun>> rows(7);
  for (const LaidOutRun& run : runs) {
    // Checked before `run.line` becomes an index into `rows`; a negative one would turn into a
    // huge `size_t`.
    ASSERT_GE(run.line, 0);
    ASSERT_LT(run.line, 7) << run.text;
    rows[static_cast<std::size_t>(run.line)].push_back(run);
    EXPECT_GE(run.place.left, 0);
    EXPECT_LE(run.place.right, 352) << run.text;
    EXPECT_LE(run.place.bottom, 96) << "every row fits the box: " << run.text;
  }
  // A blank line yields no run but still uses up a line number, which is why the text around these
  // rows is numbered 1, 2, 4 and 6.
  EXPECT_TRUE(rows[0].empty());
  EXPECT_TRUE(rows[3].empty());
  EXPECT_TRUE(rows[5].empty());
  for (int row : {1, 2}) {
    ASSERT_EQ(rows[row].size(), 1u) << row;
    EXPECT_TRUE(rows[row][0].bold);
    EXPECT_EQ(rows[row][0].text, description[row][0].text);
  }
  ASSERT_EQ(rows[4].size(), 4u);
  EXPECT_EQ(rows[4][0].text, toGbk("作者："));
  EXPECT_TRUE(rows[4][0].bold);
  EXPECT_EQ(rows[4][1].text, "Tessvar ");
  EXPECT_FALSE(rows[4][1].bold);
  EXPECT_EQ(rows[4][2].text, toGbk("版本："));
  EXPECT_TRUE(rows[4][2].bold);
  EXPECT_EQ(rows[4][3].text, " V3.4");
  for (std::size_t i = 1; i < rows[4].size(); ++i)
    EXPECT_EQ(rows[4][i].place.left, rows[4][i - 1].place.right) << "one after the other";
  ASSERT_EQ(rows[6].size(), 1u);
  EXPECT_EQ(rows[6][0].text, toGbk("官方网站 检测新版本"));
  EXPECT_EQ(rows[6][0].link, makerWebSiteAddress());
  // Strictly greater, because blank row 5 lies between; directly adjoining rows would give equal
  // values.
  EXPECT_GT(rows[6][0].place.top, rows[4][0].place.bottom);
}

TEST_F(FormattedTextBoxTest, BreaksAndBoldPlaceTheRuns) {
  const HWND box = makeBox("a<br><br><b>b</b>c");
  const std::vector<LaidOutRun> runs = formattedTextLayout(box);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].line, 0);
  EXPECT_FALSE(runs[0].bold);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[1].line, 2);
  EXPECT_EQ(runs[1].place.left, 0);
  // The empty line is as high as a filled one: with rows 12 pixels high, "b" starts at 24.
  EXPECT_EQ(runs[1].place.top, 2 * (runs[0].place.bottom - runs[0].place.top));
  EXPECT_EQ(runs[2].line, 2);
  EXPECT_EQ(runs[2].place.left, runs[1].place.right);
}

TEST_F(FormattedTextBoxTest, NewTextIsLaidOutAgain) {
  const HWND box = makeBox("one");
  SetWindowTextA(box, "<b>two</b><br>three");
  const std::vector<LaidOutRun> runs = formattedTextLayout(box);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "two");
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(runs[1].text, "three");
  EXPECT_EQ(runs[1].line, 1);
}

TEST_F(FormattedTextBoxTest, AClickOnTheLinkOpensItsTarget) {
  const HWND box = makeBox(aboutContent());
  const std::vector<LaidOutRun> runs = formattedTextLayout(box);
  ASSERT_FALSE(runs.empty());
  const LaidOutRun& link = runs.back();
  ASSERT_FALSE(link.link.empty());
  const LaidOutRun& plain = runs.front();
  ASSERT_TRUE(plain.link.empty());

  // Down and up on the text outside the link; down on the link and up outside: nothing opens.
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, clientPoint(plain.place));
  SendMessageA(box, WM_LBUTTONUP, 0, clientPoint(plain.place));
  // Pressing on the link is not enough: the release has to land on it too. These cases run before
  // the real click, so the final comparison also shows that exactly one target was opened.
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, clientPoint(link.place));
  SendMessageA(box, WM_LBUTTONUP, 0, clientPoint(plain.place));
  EXPECT_TRUE(opened_.empty());

  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, clientPoint(link.place));
  SendMessageA(box, WM_LBUTTONUP, 0, clientPoint(link.place));
  EXPECT_EQ(opened_, std::vector<Text>{makerWebSiteAddress()});
}

TEST_F(FormattedTextBoxTest, TheLinkUnderThePointerIsUnderlinedWithAHandCursor) {
  const HWND box = makeBox("text <a href=target>link</a>");
  const std::vector<LaidOutRun> runs = formattedTextLayout(box);
  ASSERT_EQ(runs.size(), 2u);
  const LaidOutRun& link = runs[1];
  EXPECT_TRUE(hoveredLink(box).empty());

  SendMessageA(box, WM_MOUSEMOVE, 0, clientPoint(link.place));
  EXPECT_EQ(hoveredLink(box), "target");
  SendMessageA(box, WM_MOUSEMOVE, 0, clientPoint(runs[0].place));
  EXPECT_TRUE(hoveredLink(box).empty());
  // Hovers the link again first, so that the leave message has something to end.
  SendMessageA(box, WM_MOUSEMOVE, 0, clientPoint(link.place));
  SendMessageA(box, WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(hoveredLink(box).empty()) << "leaving the box ends the underline";

  // WM_SETCURSOR carries no pointer position, so the real pointer is put over the link before it
  // is sent.
  POINT screen{(link.place.left + link.place.right) / 2, (link.place.top + link.place.bottom) / 2};
  ClientToScreen(box, &screen);
  SetCursorPos(screen.x, screen.y);
  EXPECT_TRUE(SendMessageA(box, WM_SETCURSOR, reinterpret_cast<WPARAM>(box),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  // System cursors are shared, so loading the same one again gives a handle that can be compared.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
}

// The box's client area as drawn (WM_PRINTCLIENT), one COLORREF-like value a pixel.
class Snapshot {
 public:
  explicit Snapshot(HWND box) {
    GetClientRect(box, &client_);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so row `y` starts at `y * width`. At 32 bits
    // a pixel the rows need no padding.
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), client_.right, -client_.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const WindowDc screen(nullptr);
    const MemoryDc memory(CreateCompatibleDC(screen.get()));
    const OwnedBitmap bitmap(
        CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Declared after the bitmap and the DC, so it is destroyed before either of them.
    const Selection drawnInto(memory.get(), bitmap.get());
    SendMessageA(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
    // GDI may batch its drawing; it must be finished before the bitmap's memory is read directly.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // Copied, because `bits` points into the bitmap, which lasts only as long as this constructor.
    pixels_.assign(pixels, pixels + client_.right * client_.bottom);
  }

  // Pixels in `rect` that are blue (the link's colour) and that are dark (text drawn black);
  // the edges of smoothed letters are neither.
  int blue(const RECT& rect) const {
    // Pure blue (0, 0, 255) counts; white fails on its red and green, black on its blue.
    return count(rect, [](int r, int g, int b) { return b > 0xC0 && r < 0x40 && g < 0x40; });
  }
  int black(const RECT& rect) const {
    return count(rect, [](int r, int g, int b) { return r < 0x50 && g < 0x50 && b < 0x50; });
  }
  // The most blue pixels in one row of `rect`.
  int longestBlueRow(const RECT& rect) const {
    int longest = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
      longest = std::max(longest, blue(RECT{rect.left, y, rect.right, y + 1}));
    return longest;
  }

 private:
  template <typename Test>
  int count(const RECT& rect, Test test) const {
    int n = 0;
    // The area is clipped to the client area, so a run that sticks out never reads outside
    // `pixels_`.
    for (LONG y = std::max(rect.top, 0L); y < std::min(rect.bottom, client_.bottom); ++y)
      for (LONG x = std::max(rect.left, 0L); x < std::min(rect.right, client_.right); ++x) {
        // A pixel is 0x00RRGGBB: 0x000000FF gives r 0, g 0, b 255.
        const std::uint32_t p = pixels_[static_cast<std::size_t>(y * client_.right + x)];
        if (test(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                 static_cast<int>(p & 0xFF)))
          ++n;
      }
    return n;
  }

  RECT client_{};
  std::vector<std::uint32_t> pixels_;
};

TEST_F(FormattedTextBoxTest, TextIsBlackLinksBlueAndUnderlinedOnlyUnderThePointer) {
  const HWND box = makeBox("<b>text</b> <a href=target>" + toGbk("官方网站") + "</a>");
  const std::vector<LaidOutRun> runs = formattedTextLayout(box);
  // The space between the two elements is a run of its own, which puts the link at index 2.
  ASSERT_EQ(runs.size(), 3u);
  const RECT& text = runs[0].place;
  const RECT& link = runs[2].place;
  const int linkWidth = static_cast<int>(link.right - link.left);

  const Snapshot plain(box);
  EXPECT_GT(plain.black(text), 10);
  EXPECT_EQ(plain.blue(text), 0);
  EXPECT_GT(plain.blue(link), 10);
  EXPECT_EQ(plain.black(link), 0);
  // An underline shows as one nearly unbroken blue row, which the strokes of letters don't reach:
  // for a link 48 pixels wide the limit is 36.
  EXPECT_LT(plain.longestBlueRow(link), linkWidth * 3 / 4) << "no underline at rest";

  // The pointer really over the link, so that no leave report undoes the hover meanwhile.
  ShowWindow(parent_, SW_SHOWNOACTIVATE);
  POINT screen{(link.left + link.right) / 2, (link.top + link.bottom) / 2};
  ClientToScreen(box, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageA(box, WM_MOUSEMOVE, 0, clientPoint(link));
  ASSERT_EQ(hoveredLink(box), "target");
  // A snapshot keeps the pixels of the moment it was made, so the hovered state needs a new one.
  const Snapshot hovered(box);
  EXPECT_GE(hovered.longestBlueRow(link), linkWidth * 3 / 4) << "underlined under the pointer";
}

// Walks `piece` character by character; false when its last byte is a lead byte left alone.
bool wholeCharacters(const std::string& piece) {
  // A lead byte moves two places, so one left alone at the end overshoots: a single 0x81 gives
  // `pos` 2 against size 1.
  std::size_t pos = 0;
  while (pos < piece.size()) pos += IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(piece[pos])) ? 2 : 1;
  return pos == piece.size();
}

struct WrapCase {
  const char* name;
  std::string text;
  int width;
  bool breaksAtSpaces;  // only ASCII words: every row holds whole words
};

TEST_F(FormattedTextBoxTest, WrappingNeverSplitsACharacter) {
  const std::string trailA = "\x81\x41";  // 丄: its trail byte is an "A"
  std::string mixed;
  for (int i = 0; i < 12; ++i) mixed += "A" + trailA;
  const WrapCase cases[] = {
      {"chinese", toGbk("检测程序检测程序检测程序检测程序"), 50, false},
      {"mixed", toGbk("Tessvar文件指纹是一款检测程序MD5，SHA的绿色软件"), 90, false},
      {"ascii_trail_bytes", mixed, 31, false},
      {"long_word", std::string(60, 'W'), 100, false},
      {"words", "alpha beta gamma delta epsilon zeta eta theta", 70, true},
      {"one_wide_char_narrower_than_the_box", toGbk("检测"), 4, false},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND box = makeBox(c.text, c.width, 400);
    const std::vector<LaidOutRun> runs = formattedTextLayout(box);
    ASSERT_GE(runs.size(), 2u) << "the text wraps";
    std::string joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const LaidOutRun& run = runs[i];
      EXPECT_EQ(run.line, static_cast<int>(i)) << "one piece a row";
      EXPECT_TRUE(wholeCharacters(run.text)) << run.text;
      // A row of one or two bytes may be wider than the box, since a character that doesn't fit
      // still has to go somewhere, as in the 4-pixel case.
      if (run.text.size() > 2) {
        EXPECT_LE(run.place.right, c.width) << run.text;
      }
      if (c.breaksAtSpaces) {
        // Trailing spaces stay in the run and are cut only for this check. Padding both sides
        // makes it match whole words: " beta " is found in the text, " bet " is not.
        const std::string word = run.text.substr(0, run.text.find_last_not_of(' ') + 1);
        EXPECT_NE((" " + c.text + " ").find(" " + word + " "), std::string::npos) << word;
      }
      joined += run.text;
    }
    EXPECT_EQ(joined, c.text) << "nothing lost, nothing doubled";
    DestroyWindow(box);
  }
}

TEST(FormattedTextFontTest, IsNinePointSongTiInTheChineseCharacterSet) {
  for (bool underline : {false, true}) {
    LOGFONTA font{};
    ASSERT_TRUE(GetObjectA(songFont(underline), sizeof font, &font));
    // A negative height asks for the character height without internal leading; nine points at 96
    // dots per inch are 9 * 96 / 72 = 12 pixels.
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(std::string(font.lfFaceName), toGbk("宋体"));
    EXPECT_EQ(font.lfUnderline != 0, underline);
  }
}

}  // namespace
}  // namespace tessvar::win32
