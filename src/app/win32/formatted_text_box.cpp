#include "app/win32/formatted_text_box.h"

#include <shellapi.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "app/common/simple_html.h"
#include "app/win32/song_font.h"
#include "app/win32/win32_handles.h"
#include "app/win32/window_class.h"
#include "app/win32/window_text.h"
#include "base/code_page.h"
#include "base/text_convert.h"

namespace tessvar::win32 {
namespace {

constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kLinkColour = RGB(0, 0, 255);

std::function<void(const Text&)>& linkOpener() {
  static std::function<void(const Text&)> opener;
  return opener;
}

void openLink(const Text& target) {
  if (linkOpener()) {
    linkOpener()(target);
    return;
  }
  ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Character boundaries by the system code page's own rule, as everywhere else.
std::size_t charLength(std::string_view text, std::size_t pos) {
  return CodePage::system().charLength(text, pos);
}

int textWidth(HDC dc, std::string_view text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// How many bytes of `text` go on a row that has `room` pixels left: all of it when it fits,
// else up to the last place a line may break (after a space, beside a double-byte character)
// that fits; 0 when no such place fits. Never inside a double-byte character.
std::size_t bytesThatFit(HDC dc, std::string_view text, int room) {
  std::size_t fits = 0;
  std::size_t breakAt = 0;
  bool previousWide = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = charLength(text, pos);
    const bool wide = length == 2;
    if (pos > 0 && (wide || previousWide || text[pos - 1] == ' ')) breakAt = pos;
    if (textWidth(dc, text.substr(0, pos + length)) > room) return breakAt;
    pos += length;
    fits = pos;
    previousWide = wide;
  }
  return fits;
}

// The rest of a run that is wider than a whole row: as many characters as fit, one at least.
std::size_t forcedBreak(HDC dc, std::string_view text, int room) {
  std::size_t pos = charLength(text, 0);
  while (pos < text.size()) {
    const std::size_t next = pos + charLength(text, pos);
    if (textWidth(dc, text.substr(0, next)) > room) break;
    pos = next;
  }
  return pos;
}

// The state of one box, owned by its window: made with it, deleted when it goes.
class Box final : public OwnedWindow {
 public:
  std::vector<LaidOutRun> runs;
  int textTop = 0;  // where TextOutA draws in a row: the em box starts at the row's top
  Text hovered;
  Text pressed;
  bool trackingLeave = false;

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowDestroyed() override { delete this; }
};

Box* boxOf(HWND window) {
  return dynamic_cast<Box*>(
      reinterpret_cast<OwnedWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA)));
}

// Bold is the regular face drawn twice, a pixel apart: it keeps the regular advances and is one
// pixel wider in all, where a synthesised bold face grows a pixel a character and the about
// text's longest line would no longer fit its box.
constexpr int kBoldExtra = 1;

void layOut(HWND window, Box& box) {
  box.runs.clear();
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right - client.left;
  const WindowDc windowDc(window);
  const HDC dc = windowDc.get();
  const Selection font(dc, songFont(false));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // Rows as tight as 宋体's (its em and one pixel), so that the about text fits its box
  // whatever CJK font stands in for 宋体.
  const int em = metrics.tmHeight - metrics.tmInternalLeading;
  const int rowHeight = em + 1;
  box.textTop = -metrics.tmInternalLeading;

  int row = 0;
  for (const HtmlLine& line : parseSimpleHtml(windowText(window))) {
    int x = 0;
    bool wrapped = false;
    for (const HtmlRun& run : line) {
      const int extra = run.bold ? kBoldExtra : 0;
      std::string_view rest = run.text;
      while (!rest.empty()) {
        if (wrapped && x == 0) {
          rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
          if (rest.empty()) break;
        }
        std::size_t take = bytesThatFit(dc, rest, width - x - extra);
        if (take == 0 && x > 0) {
          ++row;
          x = 0;
          wrapped = true;
          continue;
        }
        if (take == 0) take = forcedBreak(dc, rest, width - extra);
        const std::string_view piece = rest.substr(0, take);
        const int pieceWidth = textWidth(dc, piece) + extra;
        box.runs.push_back(
            LaidOutRun{Text(piece), run.bold, run.link, row,
                       RECT{x, row * rowHeight, x + pieceWidth, (row + 1) * rowHeight}});
        x += pieceWidth;
        rest.remove_prefix(take);
        if (!rest.empty()) {
          ++row;
          x = 0;
          wrapped = true;
        }
      }
    }
    ++row;
  }
}

Text linkAt(const Box& box, POINT point) {
  for (const LaidOutRun& run : box.runs)
    if (!run.link.empty() && PtInRect(&run.place, point)) return run.link;
  return {};
}

POINT pointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void setHovered(HWND window, Box& box, Text link) {
  if (link == box.hovered) return;
  box.hovered = std::move(link);
  InvalidateRect(window, nullptr, TRUE);
}

void paint(HWND window, HDC dc, const Box& box) {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  const Selection font(dc, songFont(false));
  for (const LaidOutRun& run : box.runs) {
    const bool isLink = !run.link.empty();
    font.select(songFont(isLink && run.link == box.hovered));
    SetTextColor(dc, isLink ? kLinkColour : kTextColour);
    for (int offset = 0; offset <= (run.bold ? kBoldExtra : 0); ++offset)
      TextOutA(dc, run.place.left + offset, run.place.top + box.textTop, run.text.data(),
               static_cast<int>(run.text.size()));
  }
}

LRESULT Box::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = this->window();
  switch (message) {
    case WM_CREATE:
    case WM_SIZE:
      layOut(window, *this);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      hovered.clear();
      pressed.clear();
      layOut(window, *this);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_PAINT: {
      const PaintDc painting(window);
      paint(window, painting.get(), *this);
      return 0;
    }
    case WM_PRINTCLIENT:
      paint(window, reinterpret_cast<HDC>(wParam), *this);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // painted with the text, without a flicker between
    case WM_MOUSEMOVE:
      setHovered(window, *this, linkAt(*this, pointOf(lParam)));
      if (!trackingLeave) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        trackingLeave = TrackMouseEvent(&track) != FALSE;
      }
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave = false;
      setHovered(window, *this, Text());
      return 0;
    case WM_SETCURSOR: {
      POINT point{};
      GetCursorPos(&point);
      ScreenToClient(window, &point);
      if (LOWORD(lParam) == HTCLIENT && !linkAt(*this, point).empty()) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN:
      pressed = linkAt(*this, pointOf(lParam));
      return 0;
    case WM_LBUTTONUP: {
      const Text link = linkAt(*this, pointOf(lParam));
      const bool clicked = !link.empty() && link == pressed;
      pressed.clear();
      if (clicked) openLink(link);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND createFormattedTextBox(HWND parent, int id, const RECT& place, const Text& html) {
  registerWindowClassOnce(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                          kFormattedTextBoxClass);
  // The window owns the box from its first message on and deletes it with itself.
  return createChildControl(
      parent,
      {kFormattedTextBoxClass, html, WS_VISIBLE, 0,
       layout::Box{place.left, place.top, place.right - place.left, place.bottom - place.top}, id},
      static_cast<OwnedWindow*>(new Box));
}

std::vector<LaidOutRun> formattedTextLayout(HWND box) {
  const Box* state = boxOf(box);
  return state != nullptr ? state->runs : std::vector<LaidOutRun>{};
}

Text hoveredLink(HWND box) {
  const Box* state = boxOf(box);
  return state != nullptr ? state->hovered : Text();
}

void setLinkOpenerForTesting(std::function<void(const Text& target)> opener) {
  linkOpener() = std::move(opener);
}

}  // namespace tessvar::win32
