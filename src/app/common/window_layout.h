#pragma once
// The main window's geometry as both desktop programs build it: every control's place at the
// start, the re-layout when the window is resized, the status-bar parts, the list's columns
// and the one centring rule.

#include <array>

#include "base/ui_text.h"
#include "results/result_table.h"

namespace tessvar::layout {

struct Size {
  int width;
  int height;
};

struct Box {
  int left;
  int top;
  int width;
  int height;
};

// The outer size of the main window's frame when it opens.
inline constexpr Size kMainOuter{1074, 496};

// Places in the main window's client area; the toolbar's height grows to fit its labels.
inline constexpr Box kToolbar{0, 0, 502, 28};
inline constexpr Box kCheckLowercase{176, 7, 96, 24};
inline constexpr Box kCheckMd5{292, 7, 64, 24};
inline constexpr Box kCheckSha1{376, 7, 72, 24};
// In the free space right of the SHA1 box, the same gap after it as between the others.
inline constexpr Box kCheckSha256{468, 7, 88, 24};
// The field for a published digest, in the same row further right: its label, then a one-line
// box to the window's right edge as it opens; a SHA-256's 64 digits scroll in it.
inline constexpr Box kPastedHashLabel{568, 7, 52, 24};
inline constexpr Box kPastedHashField{620, 8, 428, 22};
inline constexpr Box kHintLabel{176, 28, 352, 24};
inline constexpr Box kSortMarkerLabel{912, 16, 64, 24};
inline constexpr Box kTabControl{8, 64, 1048, 352};
// Places on the tab control's page, whose corner is the tab control's.
inline constexpr Box kResultListOnPage{11, 32, 1021, 306};
inline constexpr Box kTextViewOnPage{11, 32, 1024, 312};

// The status bar along the bottom edge: its height and the widths of its two parts.
inline constexpr int kStatusBarHeight = 20;
inline constexpr std::array<int, 2> kStatusPartWidths = {600, 1280};

// The right edges of the status-bar parts, as the platform's status bar takes them.
constexpr std::array<int, kStatusPartWidths.size()> statusPartRightEdges() {
  std::array<int, kStatusPartWidths.size()> edges{};
  int edge = 0;
  for (std::size_t i = 0; i < kStatusPartWidths.size(); ++i)
    edges[i] = edge += kStatusPartWidths[i];
  return edges;
}

// The result list's columns in order, with their widths at the start.
struct Column {
  UiText title;
  int width;
};
inline constexpr std::array<Column, kResultColumnCount> kColumns = {{
    {UiText::ColumnName, 120},
    {UiText::ColumnMd5, 210},
    {UiText::ColumnSha1, 260},
    {UiText::ColumnSize, 80},
    {UiText::ColumnModified, 125},
    {UiText::ColumnVersion, 80},
    {UiText::ColumnPath, 180},
}};

// The SHA256 column, after the seven, shown only while the SHA-256 box is checked.
inline constexpr UiText kSha256ColumnTitle = UiText::ColumnSha256;
// Room the list gives a cell beside its text.
inline constexpr int kCellTextMargin = 16;

// The SHA256 column's width: 64 hexadecimal digits of the list's font, each `widestHexDigit`
// pixels at the most, and the cell's margin.
constexpr int sha256ColumnWidth(int widestHexDigit) {
  return 64 * widestHexDigit + kCellTextMargin;
}

// The popup menu opens this far right of and below the pointer.
inline constexpr int kPopupOffset = 3;

// The sizes that follow the client area when the window is resized; the toolbar and the
// status bar take the full width.
struct Relayout {
  Size tabControl;
  Size resultList;
  Size textView;
  int barWidth;
  Box statusBar;
};

constexpr Relayout relayout(int clientWidth, int clientHeight) {
  const Size page{clientWidth - 38, clientHeight - 150};
  return {{clientWidth - 15, clientHeight - 100},
          page,
          page,
          clientWidth,
          {0, clientHeight - kStatusBarHeight, clientWidth, kStatusBarHeight}};
}

// The corner that centres a frame of size `outer` in `area` (the screen's work area).
constexpr Box centred(Box area, Size outer) {
  return {area.left + (area.width - outer.width) / 2, area.top + (area.height - outer.height) / 2,
          outer.width, outer.height};
}

}  // namespace tessvar::layout
