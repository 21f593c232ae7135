/*
 * Drives the real main window with the messages and drops that a user or the shell would cause,
 * then checks its controls, table, status bar and the system clipboard. A scan goes on while
 * messages are served, so a test starts one, pumps messages until the finished hook has counted
 * it, and only then reads the table. Message boxes go to a recorder and the menu and file dialogs
 * can be replaced by callbacks, which keeps a test from stopping in a modal loop. The clipboard is
 * shared with the whole desktop, so tests that compare it over several commands empty it in
 * between.
 */
#include "app/win32/main_window.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "app/win32/about_window.h"
#include "app/win32/drop_target.h"
#include "app/win32/open_dialog.h"
#include "app/win32/wide_path.h"
#include "app/win32/win32_clipboard.h"
#include "app/win32/win32_handles.h"
#include "app/win32/window_text.h"
#include "app_win32/dropped_files.h"
#include "app_win32/recording_boxes.h"
#include "app_win32/window_test_support.h"
#include "base/ui_text.h"
#include "formats/row_layouts.h"
#include "support/temp_dir.h"

namespace tessvar::win32 {
namespace {

using testing::DroppedFiles;
using testing::RecordingBoxes;

// A control's rectangle in the main window's client coordinates.
RECT placeIn(HWND parent, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // A RECT is laid out as two points, so one call with a count of 2 converts both corners from
  // screen to client coordinates.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Gives the clipboard's text up to its first null byte, or an empty text if it holds none. If
// another window has the clipboard open, the marker returned makes the comparison fail with a
// readable reason.
Text clipboardText() {
  Text text;
  if (!OpenClipboard(nullptr)) return "<clipboard busy>";
  if (const HANDLE block = GetClipboardData(CF_TEXT)) {
    // The block belongs to the clipboard, so it is locked and never freed here. The guard's scope
    // ends before CloseClipboard, after which the handle must not be used.
    const GlobalLockGuard bytes(block);
    if (bytes.data() != nullptr) text = static_cast<const char*>(bytes.data());
  }
  CloseClipboard();
  return text;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<MainWindow>(GetModuleHandleA(nullptr), boxes_, clipboard_);
    // The handler merely counts, so a close request leaves the window standing and a test can go
    // on using it.
    window_->setCloseHandler([this] { ++closeRequests_; });
    // A count rather than a flag lets a test note the number before it starts a scan and wait for
    // one more.
    window_->launcher().setScanFinishedHook([this] { ++scansFinished_; });
    window_->showCentred();
    testing::pumpFor(50);
  }
  void TearDown() override {
    // A scan still running would write to windows that are about to go.
    testing::pumpUntil([this] { return window_->launcher().idle(); });
    window_.reset();
  }

  HWND main() const { return window_->window(); }
  HWND control(ControlId id) const { return window_->control(id); }

  // Drops `paths` through the window's drop target as the shell would, and waits for the scan.
  void dropAndWait(const std::vector<std::string>& paths) {
    const int before = scansFinished_;
    auto* data = new DroppedFiles(paths);
    DWORD effect = DROPEFFECT_COPY;
    // Any point will do: the tests check what was dropped, not where.
    POINTL point{100, 100};
    window_->dropTarget().DragEnter(data, MK_LBUTTON, point, &effect);
    // The effect goes in as what the source allows and comes back as what the target will do with
    // the data.
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    window_->dropTarget().Drop(data, MK_LBUTTON, point, &effect);
    // Gives up the reference the object was created with; from here on it lives only as long as
    // others hold one.
    data->Release();
    EXPECT_TRUE(window_->progressWindow().isOpen()) << "the progress window opens with the scan";
    // A failed ASSERT leaves this helper but not the test that called it, which is why the tests
    // check the row count again before they read cells.
    ASSERT_TRUE(testing::pumpUntil([&] { return scansFinished_ > before; }));
    testing::pumpFor(30);  // the posted close of the progress window
  }

  // Makes `rows` the whole selection: index -1 with an empty state first clears all items, then
  // the rows are set one at a time. The focus is left where it was, unlike the selection a mouse
  // click makes.
  void select(std::initializer_list<int> rows) {
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    state.state = 0;
    SendMessageA(control(kResultListId), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    for (const int row : rows) {
      state.state = LVIS_SELECTED;
      SendMessageA(control(kResultListId), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&state));
    }
  }

  RecordingBoxes boxes_;
  Win32Clipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
  int closeRequests_ = 0;
  int scansFinished_ = 0;
};

TEST_F(MainWindowTest, FrameTitleSizeAndStyle) {
  EXPECT_EQ(windowText(main()), uiText(UiText::MainWindowTitle));
  RECT outer{};
  GetWindowRect(main(), &outer);
  EXPECT_EQ(outer.right - outer.left, 1074);
  EXPECT_EQ(outer.bottom - outer.top, 496);
  // The tolerance of one pixel covers the rounding of odd differences; on a screen 1920 wide the
  // left edge is (1920 - 1074) / 2 = 423.
  EXPECT_NEAR(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 1074) / 2, 1);
  EXPECT_NEAR(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 496) / 2, 1);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(main(), GWL_STYLE));
  for (const DWORD bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  EXPECT_EQ(GetWindowLongPtrA(main(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetMenu(main()), nullptr) << "no menu bar";
  const auto icon = reinterpret_cast<HICON>(SendMessageA(main(), WM_GETICON, ICON_BIG, 0));
  ICONINFO iconInfo{};
  // GetIconInfo makes copies of both bitmaps that the caller has to delete, hence the two owners
  // below, the mask included although it is not examined.
  ASSERT_TRUE(GetIconInfo(icon, &iconInfo));
  const OwnedBitmap colour(iconInfo.hbmColor);
  const OwnedBitmap mask(iconInfo.hbmMask);
  BITMAP picture{};
  GetObjectA(colour.get(), sizeof picture, &picture);
  EXPECT_EQ(picture.bmWidth, 48);
  EXPECT_EQ(picture.bmHeight, 48);
  EXPECT_EQ(picture.bmBitsPixel, 32);
}

// One row of the table that the next test walks. UiText::Count as the text means that no text is
// compared, and for the list and the text view only the left and top of the place are used.
struct ControlCase {
  ControlId id;
  const char* className;
  RECT place;  // in the main window's client area
  UiText text;
  bool visible;
  bool tabStop;
};

TEST_F(MainWindowTest, ControlsTextsPlacesAndStates) {
  // The list and the text view stand at 11,32 on the tab control's page, which starts at 8,64.
  const std::array<ControlCase, 8> cases = {{
      {kCheckLowercaseId, "Button", {176, 7, 272, 31}, UiText::CheckLowercase, true, true},
      {kCheckMd5Id, "Button", {292, 7, 356, 31}, UiText::CheckMd5, true, true},
      {kCheckSha1Id, "Button", {376, 7, 448, 31}, UiText::CheckSha1, true, true},
      {kCheckSha256Id, "Button", {468, 7, 556, 31}, UiText::CheckSha256, true, true},
      {kHintLabelId, "Static", {176, 28, 528, 52}, UiText::HintLabel, true, false},
      {kSortLabelId, "Static", {912, 16, 976, 40}, UiText::SortMarkerInitial, false, false},
      {kResultListId, "SysListView32", {19, 96, 1040, 402}, UiText::Count, true, true},
      {kTextViewId, "Edit", {19, 96, 1043, 408}, UiText::Count, false, true},
  }};
  // The window opened at 1074 x 496: the list and the text view already follow its size.
  RECT client{};
  GetClientRect(main(), &client);
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.className + std::to_string(c.id));
    // Written with this-> because the local variable of the same name is already in scope in its
    // own initializer.
    const HWND control = this->control(c.id);
    ASSERT_NE(control, nullptr);
    char className[64] = {};
    GetClassNameA(control, className, sizeof className);
    EXPECT_STREQ(className, c.className);
    const RECT place = placeIn(main(), control);
    EXPECT_EQ(place.left, c.place.left);
    EXPECT_EQ(place.top, c.place.top);
    // These two follow the client area, 38 less in width and 150 less in height, so their size is
    // computed from the actual client rectangle, which depends on the frame's thickness.
    if (c.id == kResultListId || c.id == kTextViewId) {
      EXPECT_EQ(place.right - place.left, client.right - 38);
      EXPECT_EQ(place.bottom - place.top, client.bottom - 150);
    } else {
      EXPECT_EQ(place.right, c.place.right);
      EXPECT_EQ(place.bottom, c.place.bottom);
    }
    if (c.text != UiText::Count) {
      EXPECT_EQ(windowText(control), uiText(c.text));
    }
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
    // Reads the control's own style bit. IsWindowVisible would also ask about the parents and so
    // could not tell which window is hidden.
    EXPECT_EQ((style & WS_VISIBLE) != 0, c.visible);
    EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabStop);
  }
  // The starting state of the boxes: MD5 and SHA1 are computed, SHA256 is not, and digests are in
  // upper case. The scan tests below rely on it.
  EXPECT_EQ(SendMessageA(control(kCheckLowercaseId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(control(kCheckMd5Id), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(control(kCheckSha1Id), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(control(kCheckSha256Id), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  const HWND tab = control(kTabId);
  EXPECT_EQ(placeIn(main(), tab).left, 8);
  EXPECT_EQ(placeIn(main(), tab).top, 64);
  ASSERT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 2);
  for (int page = 0; page < 2; ++page) {
    // The control copies the title into this buffer, so pszText must point at it before each
    // request.
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(Text(text), uiText(page == 0 ? UiText::TabList : UiText::TabText));
  }

  const auto edit = static_cast<DWORD>(GetWindowLongPtrA(control(kTextViewId), GWL_STYLE));
  for (const DWORD bit : {DWORD(ES_MULTILINE), DWORD(ES_READONLY), DWORD(WS_VSCROLL)})
    EXPECT_EQ(edit & bit, bit);
  EXPECT_EQ(edit & (ES_AUTOHSCROLL | WS_HSCROLL | ES_NOHIDESEL), 0u) << "long lines wrap";
}

TEST_F(MainWindowTest, ResultListSettings) {
  const HWND list = control(kResultListId);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(list, GWL_STYLE));
  EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
  // A virtual list: the table serves its texts.
  EXPECT_EQ(style & LVS_OWNERDATA, static_cast<DWORD>(LVS_OWNERDATA));
  for (const DWORD absent : {LVS_NOSORTHEADER, LVS_SINGLESEL, LVS_SHOWSELALWAYS, LVS_SORTASCENDING,
                             LVS_SORTDESCENDING, LVS_EDITLABELS})
    EXPECT_EQ(style & absent, 0u) << std::hex << absent;
  EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
            LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_FLATSB);
  EXPECT_EQ(GetWindowLongPtrA(list, GWL_EXSTYLE) & WS_EX_STATICEDGE, WS_EX_STATICEDGE);

  // The order is also that of the column indexes in the control. The eighth column, SHA256, has a
  // test of its own.
  const std::array<std::pair<UiText, int>, 7> columns = {{{UiText::ColumnName, 120},
                                                          {UiText::ColumnMd5, 210},
                                                          {UiText::ColumnSha1, 260},
                                                          {UiText::ColumnSize, 80},
                                                          {UiText::ColumnModified, 125},
                                                          {UiText::ColumnVersion, 80},
                                                          {UiText::ColumnPath, 180}}};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    char text[64] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(Text(text), uiText(columns[i].first));
    EXPECT_EQ(column.cx, columns[i].second);
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
  }

  LOGFONTA font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
  ASSERT_NE(handle, nullptr);
  GetObjectA(handle, sizeof font, &font);
  // A negative height asks for characters 12 pixels high without the internal leading; a positive
  // one would mean the height of the whole cell.
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
  EXPECT_EQ(Text(font.lfFaceName), uiText(UiText::FontSong));
}

TEST_F(MainWindowTest, ToolbarStatusBarAndPopupMenu) {
  const HWND toolbar = control(kToolbarId);
  EXPECT_EQ(placeIn(main(), toolbar).top, 0);
  ASSERT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 4);
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
  ASSERT_NE(images, nullptr);
  int cx = 0;
  int cy = 0;
  ImageList_GetIconSize(images, &cx, &cy);
  EXPECT_EQ(cx, 32);
  EXPECT_EQ(cy, 32);
  EXPECT_EQ(ImageList_GetImageCount(images), 4);
  // The last value is the index in the image list, which does not follow the order of the buttons:
  // the first button takes image 2, the last one image 0.
  const std::array<std::tuple<UiText, UiText, int>, 4> buttons = {{
      {UiText::ButtonOpen, UiText::TipOpen, 2},
      {UiText::ButtonCopy, UiText::TipCopy, 3},
      {UiText::ButtonSave, UiText::TipSave, 1},
      {UiText::ButtonAbout, UiText::TipAbout, 0},
  }};
  for (int i = 0; i < 4; ++i) {
    TBBUTTON button{};
    SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.iBitmap, std::get<2>(buttons[static_cast<std::size_t>(i)]));
    EXPECT_TRUE(button.fsState & TBSTATE_ENABLED);
    char label[64] = {};
    SendMessageA(toolbar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(button.idCommand),
                 reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(Text(label), uiText(std::get<0>(buttons[static_cast<std::size_t>(i)])));
    // Asks for the tip as the toolbar's tooltip does, by a notification to the main window that
    // names the command in idFrom; the window answers by pointing lpszText at the text.
    NMTTDISPINFOA tip{};
    tip.hdr.hwndFrom = toolbar;
    tip.hdr.idFrom = static_cast<UINT_PTR>(button.idCommand);
    tip.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(main(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip.lpszText, nullptr);
    EXPECT_EQ(Text(tip.lpszText), uiText(std::get<1>(buttons[static_cast<std::size_t>(i)])));
  }

  const HWND status = control(kStatusBarId);
  // Four slots for two expected parts: the message returns the number of parts, so a third one
  // would show in the count.
  std::array<int, 4> edges{};
  ASSERT_EQ(SendMessageA(status, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data())),
            2);
  // The values are right edges measured from the bar's left side, so the first part is 600 wide
  // and the second 1880 - 600 = 1280, beyond the window's own width.
  EXPECT_EQ(edges[0], 600);
  EXPECT_EQ(edges[1], 1880);
  RECT client{};
  GetClientRect(main(), &client);
  EXPECT_EQ(placeIn(main(), status).bottom, client.bottom);

  const HMENU menu = window_->popupMenu();
  // UiText::Count marks the place of a separator, which has no text to compare.
  const std::array<UiText, 12> items = {
      UiText::MenuCopySelected, UiText::Count,          UiText::MenuCopyMd5,
      UiText::MenuCopySha1,     UiText::Count,          UiText::MenuCopyRow,
      UiText::MenuCopyRule,     UiText::MenuSaveToFile, UiText::Count,
      UiText::MenuClearList,    UiText::Count,          UiText::MenuAbout};
  // The twelve keep their places; the fingerprint commands follow in a section of their own.
  ASSERT_EQ(GetMenuItemCount(menu), 12 + 7);
  for (UINT i = 0; i < items.size(); ++i) {
    MENUITEMINFOA info{};
    char text[64] = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    // Set anew in each round, because the call replaces it with the length of the text it found.
    info.cch = sizeof text;
    GetMenuItemInfoA(menu, i, TRUE, &info);
    if (items[i] == UiText::Count) {
      EXPECT_TRUE(info.fType & MFT_SEPARATOR) << i;
    } else {
      EXPECT_EQ(Text(text), uiText(items[i])) << i;
      EXPECT_EQ(info.fState & (MFS_DISABLED | MFS_CHECKED), 0u) << i;
    }
  }
}

TEST_F(MainWindowTest, RightClickOpensTheMenuThreePixelsBelowRightOfThePointer) {
  // The test compares with the pointer's real place, so the pointer is moved first and the
  // messages this causes are served.
  SetCursorPos(400, 300);
  testing::pumpFor(50);
  // The pointer's place when this thread last took a message, as for the click's message.
  const DWORD position = GetMessagePos();
  // Both coordinates come packed in one DWORD. The casts to short keep the sign, so 0xFFF6 reads
  // as -10 on a screen left of or above the main one.
  const POINT pointer{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  POINT shownAt{};
  HMENU shown = nullptr;
  // Takes the place of the menu's own loop, which would hold the test until somebody chose. It
  // notes what would be shown and where, and returns 0 for no command.
  window_->setMenuChooser([&](HMENU menu, POINT at) {
    shown = menu;
    shownAt = at;
    return 0;
  });
  NMITEMACTIVATE click{};
  click.hdr.hwndFrom = control(kResultListId);
  click.hdr.idFrom = kResultListId;
  click.hdr.code = NM_RCLICK;
  // The click hits no row; the menu has to open over the empty part of the list as well.
  click.iItem = -1;
  SendMessageA(main(), WM_NOTIFY, kResultListId, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(shown, window_->popupMenu());
  EXPECT_EQ(shownAt.x, pointer.x + 3);
  EXPECT_EQ(shownAt.y, pointer.y + 3);
}

TEST_F(MainWindowTest, ResizingFollowsTheFormula) {
  // Starts from the client area wanted and lets the system add the frame, so the expected sizes do
  // not depend on the border widths of the desktop. The FALSE in the call stands for no menu bar.
  RECT frame{0, 0, 1200, 600};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(main(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(main(), GWL_EXSTYLE)));
  SetWindowPos(main(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  testing::pumpFor(30);
  RECT client{};
  GetClientRect(main(), &client);
  ASSERT_EQ(client.right, 1200);
  ASSERT_EQ(client.bottom, 600);
  const auto size = [&](ControlId id) {
    const RECT r = placeIn(main(), control(id));
    return std::make_pair(r.right - r.left, r.bottom - r.top);
  };
  // The margins are fixed: for 1200 x 600 the tab control gets 1200 - 15 by 600 - 100, the list
  // and the text view 1200 - 38 by 600 - 150.
  EXPECT_EQ(size(kTabId), std::make_pair(1185L, 500L));
  EXPECT_EQ(size(kResultListId), std::make_pair(1162L, 450L));
  EXPECT_EQ(size(kTextViewId), std::make_pair(1162L, 450L));
  EXPECT_EQ(placeIn(main(), control(kResultListId)).left, 19) << "nothing moves";
  // Keeps the size it was created with: 356 - 292 wide and 31 - 7 high.
  EXPECT_EQ(size(kCheckMd5Id), std::make_pair(64L, 24L));
  EXPECT_EQ(size(kToolbarId).first, 1200) << "the toolbar spans the top edge";
  EXPECT_EQ(size(kStatusBarId).first, 1200);
}

// Files with known digests, one with a GBK name, and a folder that the scan skips.
struct ScanFixtureFiles {
  ::tessvar::testing::TempDir dir;
  // The paths are bytes in the ANSI code page and are what the table's path column is compared
  // with, so they must be spelled just as they are dropped.
  std::string abc;
  std::string folder;
  std::string chinese;
  std::string empty;

  ScanFixtureFiles() {
    const std::string base = dir.path().string() + "\\";
    abc = base + "abc.txt";
    folder = base + "sub";
    chinese = base + "\xCE\xC4\xBC\xFE.txt";  // 文件.txt in GBK
    // A file of no bytes must still give a row, with the digests of empty input and the size 0.
    empty = base + "empty.bin";
    write(abc, "abc");
    write(chinese, "message digest");
    write(empty, "");
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  // Opened by its bytes in the ANSI code page, as the program opens it.
  static void write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before any scan opens it.
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
  }
};

// Upper case, as the table shows digests while the lower-case box is unchecked. The three pairs
// belong to the contents "abc", "message digest" and nothing.
constexpr char kAbcMd5[] = "900150983CD24FB0D6963F7D28E17F72";
constexpr char kAbcSha1[] = "A9993E364706816ABA3E25717850C26C9CD0D89D";
constexpr char kDigestMd5[] = "F96B697D7CB7938D525A2F31AAF161D0";
constexpr char kDigestSha1[] = "C12252CEDA8BE8994D5FA0290A47231C1D16AAE3";
constexpr char kEmptyMd5[] = "D41D8CD98F00B204E9800998ECF8427E";
constexpr char kEmptySha1[] = "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";

// Wide names as the shell sends them: a name the code page holds goes as it is, one it lacks by
// its short form, and what has neither is named in a box; none is lost, none is taken for
// another (best fit would make señor.txt into senor.txt).
TEST_F(MainWindowTest, AWideDropGivesEveryFileItsOwnRowOrNamesIt) {
  ::tessvar::testing::TempDir dir;
  const std::wstring folder = dir.path().wstring() + L"\\";
  std::wstring deep = folder;
  for (int level = 0; level < 3; ++level) {
    deep += std::wstring(90, static_cast<wchar_t>(L'a' + level)) + L"\\";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
  }
  struct Case {
    std::wstring path;
    const char* content;
    const char* md5;
  };
  // Contents differ from case to case, so a digest identifies the file whatever name its row
  // shows; señor and senor in particular cannot pass for each other.
  const Case cases[] = {
      {folder + L"\u8868\u683C.txt", "gbk name", "4A3D9490703254FCF4AAEA44BFAA2786"},  // 表格
      {folder + L"\uD55C\uAE00.txt", "hangul", "7A963FE205CE2007D801AAD470F7E807"},
      {folder + L"\U0001F600smile.txt", "emoji", "BA323C3F5B3F1B536461D41CC7F1BA60"},
      {folder + L"\uFF76\uFF80\uFF76\uFF85.txt", "katakana", "8AD021C0A56A379C87BDECBA27960972"},
      {folder + L"se\u00F1or.txt", "senor with tilde", "A43311386FC9253AEF6EA7F81CA583AB"},
      {folder + L"senor.txt", "senor plain", "BD19A9552139CA30DA9B167E54459866"},
      {deep + L"deep file.txt", "deep", "6627415E807EE33C7302917216E7DA68"},
  };
  std::vector<std::wstring> paths;
  for (const Case& c : cases) {
    // CREATE_NEW fails if the name exists, so two cases that fell together on the disk would be
    // noticed here and not be overwritten.
    const HANDLE file = CreateFileW((L"\\\\?\\" + c.path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD wrote = 0;
    WriteFile(file, c.content, static_cast<DWORD>(std::strlen(c.content)), &wrote, nullptr);
    CloseHandle(file);
    paths.push_back(c.path);
  }
  ASSERT_GT(cases[6].path.size(), 260u);

  const int before = scansFinished_;
  auto* data = new DroppedFiles(paths);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  POINTL point{100, 100};
  window_->dropTarget().DragEnter(data, MK_LBUTTON, point, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY)) << "a copy, never a move";
  // DragEnter has written its answer into the variable, so the allowed effects are set again
  // before the drop.
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  window_->dropTarget().Drop(data, MK_LBUTTON, point, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  data->Release();
  ASSERT_TRUE(testing::pumpUntil([&] { return scansFinished_ > before; }));
  testing::pumpFor(50);  // the box posted after the drop

  ListViewTable& table = window_->table();
  const std::vector<std::string> shown = boxes_.shown();
  // Searches the last box shown; with no box the text is empty and a file without a row fails
  // below.
  const std::string box = shown.empty() ? std::string() : shown.back();
  for (const Case& c : cases) {
    int rows = 0;
    // Each comparison adds 0 or 1, so this counts the rows that carry the file's digest.
    for (int row = 0; row < table.rowCount(); ++row) rows += table.cellText(row, 1) == c.md5;
    const Text name = displayTextFor(c.path.substr(c.path.find_last_of(L'\\') + 1));
    // One row is the good case. With none, the box must name the file; with more, the first check
    // below fails.
    if (rows == 1) continue;
    EXPECT_EQ(rows, 0) << name << ": more than one row";
    EXPECT_NE(box.find(name), std::string::npos) << name << ": neither a row nor named in a box";
  }
  for (int row = 0; row < table.rowCount(); ++row) {
    EXPECT_FALSE(table.cellText(row, 1).empty()) << "row " << row << " has no digest";
  }
  // Under Wine every name has a short form: all seven get their rows.
  EXPECT_EQ(table.rowCount(), 7) << box;
}

TEST_F(MainWindowTest, ADropOfRealFilesGivesRowsWithTheirDigests) {
  ScanFixtureFiles files;
  // Four paths go in, and rows come out in the order dropped with the folder left out, which the
  // table of expected rows depends on.
  dropAndWait({files.abc, files.folder, files.chinese, files.empty});
  ListViewTable& table = window_->table();
  ASSERT_EQ(table.rowCount(), 3) << "the folder adds no row";
  // The five values stand for columns 0, 1, 2, 3 and 6. Column 4 is only checked for having a
  // text, since it changes from run to run.
  const std::array<std::array<std::string, 5>, 3> expected = {{
      {"abc.txt", kAbcMd5, kAbcSha1, "3", files.abc},
      {"\xCE\xC4\xBC\xFE.txt", kDigestMd5, kDigestSha1, "14", files.chinese},
      {"empty.bin", kEmptyMd5, kEmptySha1, "0", files.empty},
  }};
  for (int row = 0; row < 3; ++row) {
    const auto& want = expected[static_cast<std::size_t>(row)];
    EXPECT_EQ(table.cellText(row, 0), want[0]);
    EXPECT_EQ(table.cellText(row, 1), want[1]);
    EXPECT_EQ(table.cellText(row, 2), want[2]);
    EXPECT_EQ(table.cellText(row, 3), want[3]);
    EXPECT_FALSE(table.cellText(row, 4).empty());
    EXPECT_EQ(table.cellText(row, 6), want[4]);
  }
  // The control shows what the table holds: it asks the window for each text it reads.
  const HWND list = control(kResultListId);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
  for (int row = 0; row < 3; ++row) {
    for (const int column : {0, 2, 6}) {
      std::array<char, 512> buffer{};
      LVITEMA item{};
      item.iSubItem = column;
      item.pszText = buffer.data();
      item.cchTextMax = static_cast<int>(buffer.size());
      SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
      EXPECT_EQ(Text(buffer.data()), table.cellText(row, column)) << row << "," << column;
    }
  }
  EXPECT_FALSE(window_->progressWindow().isOpen()) << "the scan closed the progress window";
  char status[256] = {};
  // This message takes no buffer length, so the buffer has to be larger than any text the status
  // bar is given; wParam 0 picks the first part.
  SendMessageA(control(kStatusBarId), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(status));
  EXPECT_EQ(Text(status), uiText(UiText::ScanDone));
  EXPECT_NE(windowText(control(kTextViewId)).find(files.abc), Text::npos) << "text view rebuilt";
  // Held back from drawing during the scan, the windows draw again once it has ended.
  for (const HWND drawn : {control(kResultListId), control(kStatusBarId),
                           window_->progressWindow().label(), window_->progressWindow().fileBar()})
    EXPECT_TRUE(GetWindowLongPtrA(drawn, GWL_STYLE) & WS_VISIBLE);
  // The loop above reads style bits because the progress window is closed again, which would make
  // IsWindowVisible false for its controls. The status bar's parent is on the screen, so the full
  // check works here.
  EXPECT_TRUE(IsWindowVisible(control(kStatusBarId)));
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(MainWindowTest, OptionsAreReadFromTheCheckBoxes) {
  ScanFixtureFiles files;
  // BM_SETCHECK changes a box without telling its parent, so this passes only if the boxes
  // themselves are read when a scan starts and not remembered from clicks.
  SendMessageA(control(kCheckLowercaseId), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(control(kCheckSha1Id), BM_SETCHECK, BST_UNCHECKED, 0);
  dropAndWait({files.abc});
  ASSERT_EQ(window_->table().rowCount(), 1);
  EXPECT_EQ(window_->table().cellText(0, 1), "900150983cd24fb0d6963f7d28e17f72");
  // A digest that is not asked for leaves its cell empty; the row and the other cells are there
  // all the same.
  EXPECT_EQ(window_->table().cellText(0, 2), "");
}

// The SHA-256 box: off at the start, with its column of no width that the user cannot drag
// open and the menu as it was; checked, the column opens wide enough for 64 digits, the menu
// gains 复制SHA256 right after 复制SHA1 and a scan fills the column through the system's
// provider; unchecked again, both go.
TEST_F(MainWindowTest, Sha256BoxBringsItsColumnMenuItemAndDigests) {
  const HWND list = control(kResultListId);
  const HWND box = control(kCheckSha256Id);
  const int sha256Column = columnIndex(ResultColumn::Sha256);
  const auto columnWidth = [&] {
    return static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, sha256Column, 0));
  };
  // Separators give empty texts and keep their place in the vector, so comparing two results finds
  // an item that moved as well as one that was added.
  const auto menuTexts = [&] {
    std::vector<Text> texts;
    const HMENU menu = window_->popupMenu();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[64] = {};
      GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      texts.emplace_back(text);
    }
    return texts;
  };
  const std::vector<Text> today = menuTexts();
  ASSERT_EQ(today.size(), 12u + 7u);
  EXPECT_EQ(columnWidth(), 0);
  NMHEADERA drag{};
  // Dragging a column edge is announced by the list's header control, and an answer of TRUE to
  // HDN_BEGINTRACK forbids it. The Path column further down shows that the other columns stay
  // free.
  drag.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  drag.hdr.code = HDN_BEGINTRACKA;
  drag.iItem = sha256Column;
  EXPECT_EQ(SendMessageA(main(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drag)), TRUE)
      << "the closed column cannot be dragged open";
  drag.iItem = columnIndex(ResultColumn::Path);
  EXPECT_EQ(SendMessageA(main(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drag)), FALSE);

  // Unlike BM_SETCHECK, BM_CLICK acts as a real click and notifies the parent, which is what opens
  // the column and changes the menu.
  SendMessageA(box, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  char title[32] = {};
  LVCOLUMNA header{};
  header.mask = LVCF_TEXT;
  header.pszText = title;
  header.cchTextMax = sizeof title;
  SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(sha256Column),
               reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(Text(title), uiText(UiText::ColumnSha256));
  // The array gives the column index for each place from the left. Places 0 to 2 hold Name, MD5
  // and SHA1, so SHA256 is expected at place 3 and Size moves on to 4, although the index of
  // SHA256 in the control is another.
  std::array<int, kTableColumnCount> order{};
  SendMessageA(list, LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  EXPECT_EQ(order[3], sha256Column) << "shown right after SHA1";
  EXPECT_EQ(order[4], columnIndex(ResultColumn::Size));
  // Digits differ in width in a proportional font, so wide and narrow ones are tried, in upper and
  // lower case, each as a whole digest of 64.
  for (const char digit : {'D', '0', 'd', 'f'}) {
    const Text digits(64, digit);
    EXPECT_GT(columnWidth(),
              SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(digits.c_str())))
        << digit;
  }
  std::vector<Text> withSha256 = today;
  // Before it stand copy selected, a separator, MD5 and SHA1 at places 0 to 3, so the new item
  // goes in at 4.
  withSha256.insert(withSha256.begin() + 4, uiText(UiText::MenuCopySha256));
  EXPECT_EQ(uiText(UiText::MenuCopySha1), today[3]);
  EXPECT_EQ(menuTexts(), withSha256);

  ScanFixtureFiles files;
  dropAndWait({files.abc, files.chinese});
  ASSERT_EQ(window_->table().rowCount(), 2);
  EXPECT_EQ(window_->table().cellText(0, sha256Column),
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_EQ(window_->table().cellText(1, sha256Column),
            "F7846F55CF23E14EEBEAB5B4E1550CAD5B509E3348FBC4EFA3A1413D393CB650");
  EXPECT_EQ(window_->table().cellText(0, 1), kAbcMd5) << "beside the other digests";
  // The second row is chosen so that a command that took the first row regardless would be caught.
  select({1});
  SendMessageA(main(), WM_COMMAND, MAKEWPARAM(kMenuCopySha256, 0), 0);
  EXPECT_EQ(clipboardText(), window_->table().cellText(1, sha256Column));

  // The second click unchecks the box; the width and the menu must return to just what they were
  // at the start.
  SendMessageA(box, BM_CLICK, 0, 0);
  EXPECT_EQ(columnWidth(), 0);
  EXPECT_EQ(menuTexts(), today);
}

TEST_F(MainWindowTest, HeaderClickSortsAndFlipsTheMarker) {
  ScanFixtureFiles files;
  dropAndWait({files.abc, files.chinese, files.empty});
  const Text markerBefore = windowText(control(kSortLabelId));
  EXPECT_EQ(markerBefore, uiText(UiText::SortMarkerInitial));
  NMLISTVIEW click{};
  click.hdr.hwndFrom = control(kResultListId);
  click.hdr.idFrom = kResultListId;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = 1;  // MD5: 900…, F96…, D41… sort to 900, D41, F96 one way round
  // The table is read straight after this call: for three rows the sort is done when the message
  // returns. The large list further down has to wait for the sorter.
  SendMessageA(main(), WM_NOTIFY, kResultListId, reinterpret_cast<LPARAM>(&click));
  const std::vector<Text> once = {window_->table().cellText(0, 1), window_->table().cellText(1, 1),
                                  window_->table().cellText(2, 1)};
  EXPECT_NE(windowText(control(kSortLabelId)), markerBefore);
  SendMessageA(main(), WM_NOTIFY, kResultListId, reinterpret_cast<LPARAM>(&click));
  const std::vector<Text> twice = {window_->table().cellText(0, 1), window_->table().cellText(1, 1),
                                   window_->table().cellText(2, 1)};
  // Digits sort before letters, so 900 comes first, then D41, then F96.
  const std::vector<Text> ascending = {kAbcMd5, kEmptyMd5, kDigestMd5};
  const std::vector<Text> descending = {kDigestMd5, kEmptyMd5, kAbcMd5};
  // Which direction comes first is left open; what matters is that the second click reverses the
  // first.
  EXPECT_TRUE((once == ascending && twice == descending) ||
              (once == descending && twice == ascending));
  EXPECT_NE(windowText(control(kSortLabelId)), uiText(UiText::SortMarkerInitial))
      << "the hidden label holds the marker";
  // The rows moved whole: each name still stands beside its own digest.
  for (int row = 0; row < 3; ++row) {
    // The row is looked up by its digest, because its place depends on the direction of the last
    // sort.
    if (window_->table().cellText(row, 1) == kAbcMd5) {
      EXPECT_EQ(window_->table().cellText(row, 0), "abc.txt");
    }
  }
}

TEST_F(MainWindowTest, CopyCommandsGoThroughTheRealClipboard) {
  ScanFixtureFiles files;
  dropAndWait({files.abc, files.chinese, files.empty});
  // The higher row is selected first on purpose: the copies below must follow the order of the
  // rows, not that of the selecting.
  select({2, 0});
  const auto command = [&](int id) { SendMessageA(main(), WM_COMMAND, MAKEWPARAM(id, 0), 0); };
  command(kMenuCopyMd5);
  EXPECT_EQ(clipboardText(), kAbcMd5) << "the current row is the lowest selected";
  command(kMenuCopySha1);
  EXPECT_EQ(clipboardText(), kAbcSha1);
  command(kMenuCopyRow);
  EXPECT_EQ(clipboardText(), formatRowLines(window_->table(), 0));
  command(kMenuCopyRule);
  EXPECT_EQ(clipboardText(), formatRuleLine(window_->table(), 0));

  // Row 0 and then row 2, one line each; row 1 is not selected and must be missing.
  const Text selected =
      formatRowOneLine(window_->table(), 0) + formatRowOneLine(window_->table(), 2);
  const auto copiedSelection = [&](const std::function<void()>& trigger) {
    // Empties the clipboard first. Otherwise the text left by the trigger before, which is the
    // same, would let one that does nothing pass.
    clipboard_.setText("");
    trigger();
    return clipboardText();
  };
  EXPECT_EQ(copiedSelection([&] { command(kMenuCopySelected); }), selected);
  // Toolbar commands count from the base in the order of the buttons: 0 opens, 1 copies, 2 saves,
  // 3 shows the about window.
  EXPECT_EQ(copiedSelection([&] { command(kToolbarCommandBase + 1); }), selected)
      << "the toolbar's copy button";
  NMITEMACTIVATE doubleClick{};
  doubleClick.hdr.hwndFrom = control(kResultListId);
  doubleClick.hdr.idFrom = kResultListId;
  doubleClick.hdr.code = NM_DBLCLK;
  // No row is under the pointer, yet the selection is copied.
  doubleClick.iItem = -1;
  EXPECT_EQ(copiedSelection([&] {
              SendMessageA(main(), WM_NOTIFY, kResultListId,
                           reinterpret_cast<LPARAM>(&doubleClick));
            }),
            selected)
      << "a double-click anywhere in the list";

  command(kMenuClearList);
  EXPECT_EQ(window_->table().rowCount(), 0);
  // Drops what earlier commands recorded, so the count below covers the next one alone.
  boxes_.clear();
  command(kMenuCopyMd5);
  ASSERT_EQ(boxes_.shown().size(), 1u) << "nothing selected is said in a box";
}

TEST_F(MainWindowTest, EveryRowOfALargeSortedListIsSelectedAndCopiedInTheOrderShown) {
  // More rows than a copy formats at once, and no whole number of its slices; a size column
  // that a sort shuffles.
  const int rows = static_cast<int>(SelectionCopier::kApartFrom + SelectionCopier::kSliceRows) + 7;
  ListViewTable& table = window_->table();
  for (int i = 0; i < rows; ++i) {
    const RowKey key = table.reserveRow().key;
    table.appendReservedRow(key);
    table.setReservedCellText(key, 0, "file" + std::to_string(i) + ".bin");
    // The remainder scatters the sizes: row 1 gets 7919, row 12 gets 95028 and row 13 wraps round
    // to 2944. Sorting by size therefore mixes the rows thoroughly.
    table.setReservedCellText(key, 3, std::to_string((i * 7919) % 100003));
  }
  // One call after the loop tells the list of all the rows; the item count checked next comes from
  // the control, not from the table.
  table.settle();
  ASSERT_EQ(SendMessageA(control(kResultListId), LVM_GETITEMCOUNT, 0, 0), rows);

  NMLISTVIEW click{};
  click.hdr.hwndFrom = control(kResultListId);
  click.hdr.idFrom = kResultListId;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = 3;
  SendMessageA(main(), WM_NOTIFY, kResultListId, reinterpret_cast<LPARAM>(&click));
  // With this many rows the sort may still be running when the click's message returns. Reading or
  // copying before it is idle would see the old order.
  ASSERT_TRUE(testing::pumpUntil([&] { return window_->sorter().idle(); }));
  // Without this check a sort that did nothing would let the comparison of the order below pass
  // unnoticed.
  ASSERT_NE(table.cellText(0, 0), "file0.bin") << "the sort moved the rows";

  LVITEMA every{};
  every.stateMask = LVIS_SELECTED;
  every.state = LVIS_SELECTED;
  SendMessageA(control(kResultListId), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&every));
  clipboard_.setText("");
  boxes_.clear();
  SendMessageA(main(), WM_COMMAND, MAKEWPARAM(kToolbarCommandBase + 1, 0), 0);
  // A copy of this size is made in slices while messages are served, so the clipboard is complete
  // only when the copier is idle.
  ASSERT_TRUE(testing::pumpUntil([&] { return window_->copier().idle(); }));
  const Text copied = clipboardText();

  // Line by line: the name of the row shown at that place, every file once, nothing else.
  const Text nameLabel = uiText(UiText::LabelName);
  const Text separator = uiText(UiText::FieldSeparator);
  std::vector<bool> seen(static_cast<std::size_t>(rows), false);
  std::size_t at = 0;
  int line = 0;
  // `at` stands at the start of a line and jumps past its line end each round, so the loop ends
  // only when the text is used up; a last piece without a line end fails the first check inside.
  for (; at < copied.size(); ++line) {
    const std::size_t end = copied.find("\r\n", at);
    ASSERT_NE(end, Text::npos) << "line " << line << " ends";
    // Checked before the line number is used as a row, so extra lines stop the test here and not
    // in a read past the last row.
    ASSERT_LT(line, rows) << "no more lines than rows";
    ASSERT_EQ(copied.compare(at, nameLabel.size(), nameLabel), 0) << line;
    const std::size_t nameStart = at + nameLabel.size();
    // The name lies between the label and the next field separator.
    const Text name = copied.substr(nameStart, copied.find(separator, nameStart) - nameStart);
    ASSERT_EQ(name, table.cellText(line, 0)) << "line " << line << " is the row shown there";
    // Skips the four letters of "file" and stops at the dot, so "file123.bin" gives 123, the row's
    // number before the sort.
    const int file = std::stoi(name.substr(4));
    ASSERT_FALSE(seen[static_cast<std::size_t>(file)]) << name << " twice";
    seen[static_cast<std::size_t>(file)] = true;
    at = end + 2;
  }
  // As many lines as rows and no file twice means that none is missing.
  EXPECT_EQ(line, rows);
  // And byte for byte what a copy at once makes.
  Text atOnce;
  for (int row = 0; row < rows; ++row) atOnce += formatRowOneLine(table, row);
  // Compared as a plain truth value; EXPECT_EQ would print both texts, thousands of lines, on a
  // mismatch.
  EXPECT_TRUE(copied == atOnce);
  ASSERT_EQ(boxes_.shown().size(), 1u) << "one confirmation";
}

TEST_F(MainWindowTest, TheOpenButtonStartsInTheDesktopAndScansTheChosenFile) {
  ScanFixtureFiles files;
  std::vector<Text> folders;
  std::optional<Text> choice;
  // The picker returns whatever `choice` holds at the time: nothing for the first press, which
  // stands for a cancelled dialog, then the file set below. The folder it was offered is noted
  // both times.
  window_->setFilePicker([&](HWND owner, const Text& folder) {
    EXPECT_EQ(owner, main());
    folders.push_back(folder);
    return choice;
  });
  const auto openButton = [&] {
    SendMessageA(main(), WM_COMMAND, MAKEWPARAM(kToolbarCommandBase, 0), 0);
  };
  openButton();
  EXPECT_FALSE(window_->progressWindow().isOpen()) << "a cancelled dialog starts nothing";
  EXPECT_TRUE(window_->launcher().idle());

  // Set after the first press, so the same picker now answers with a file.
  choice = files.abc;
  const int before = scansFinished_;
  openButton();
  ASSERT_TRUE(testing::pumpUntil([&] { return scansFinished_ > before; }));
  ASSERT_EQ(window_->table().rowCount(), 1);
  EXPECT_EQ(window_->table().cellText(0, 1), kAbcMd5);

  // Both presses asked for a folder, the cancelled one included.
  ASSERT_EQ(folders.size(), 2u);
  char desktop[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));
  for (const Text& folder : folders) {
    // A search from the back that may start no later than position 0 is a test for a prefix: it
    // gives 0 if the folder begins with the desktop's path and npos if not.
    EXPECT_EQ(folder.rfind(desktop, 0), 0u) << folder;
    EXPECT_EQ(folder.back(), '\\') << "each opening starts in the desktop folder";
  }
}

TEST_F(MainWindowTest, ADropWhileAScanRunsWaitsItsTurn) {
  ScanFixtureFiles files;
  // Does not pump messages, unlike dropAndWait, so two drops can follow each other before the
  // first scan is able to finish.
  const auto drop = [&](const std::vector<std::string>& paths) {
    auto* data = new DroppedFiles(paths);
    DWORD effect = DROPEFFECT_COPY;
    window_->dropTarget().Drop(data, MK_LBUTTON, POINTL{10, 10}, &effect);
    data->Release();
  };
  // The first scan cannot end before this thread serves its messages again.
  drop({files.abc, files.empty});
  drop({files.chinese});
  // The first scan has started and is not counted as waiting; the second alone stands in the
  // queue.
  EXPECT_EQ(window_->launcher().waitingCount(), 1u);
  // The hook runs once for each scan, so two means that the waiting one was started without any
  // further action.
  ASSERT_TRUE(testing::pumpUntil([&] { return scansFinished_ == 2; }));
  testing::pumpFor(30);
  ASSERT_EQ(window_->table().rowCount(), 3);
  EXPECT_EQ(window_->table().cellText(0, 0), "abc.txt");
  EXPECT_EQ(window_->table().cellText(1, 0), "empty.bin");
  EXPECT_EQ(window_->table().cellText(2, 1), kDigestMd5) << "no file of the first scan mixed in";
  EXPECT_FALSE(window_->progressWindow().isOpen());
}

// What a timer saw while the about window was open; the window's own loop dispatches it.
struct AboutVisit {
  // Set by the test before the timer starts; the two flags below are filled in by the timer.
  HWND owner = nullptr;
  bool seen = false;
  bool ownerDisabled = false;
};
// At namespace scope because a timer procedure is a plain function without a pointer to data of
// the caller's.
AboutVisit aboutVisit;

// Ticks until the about window is on the screen, then notes the state of its owner and closes it.
// Earlier ticks find no visible window and return, so the timer may start before the command has
// been handled.
void CALLBACK closeAboutWindow(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND about = FindWindowA(kAboutWindowClass, nullptr);
  if (about == nullptr || !IsWindowVisible(about)) return;
  // A timer without a window gets its id from the system, so the one passed in is used to stop it.
  // It is stopped before anything else, so the visit is recorded once.
  KillTimer(nullptr, timer);
  aboutVisit.seen = true;
  // Has to be read while the about window is still open, since the owner is enabled again when it
  // closes.
  aboutVisit.ownerDisabled = !IsWindowEnabled(aboutVisit.owner);
  // Posted, so this procedure returns to the window's loop first and the close is handled from
  // there.
  PostMessageA(about, WM_CLOSE, 0, 0);
}

TEST_F(MainWindowTest, TheAboutButtonAndMenuItemOpenTheAboutWindowModally) {
  for (const int command : {kToolbarCommandBase + 3, int(kMenuAbout)}) {
    SCOPED_TRACE(command);
    // Starts each round with both flags false; `seen` left over from the first round would end the
    // second wait at once.
    aboutVisit = AboutVisit{main()};
    SetTimer(nullptr, 0, 50, &closeAboutWindow);
    // Posted, so the command is handled within the pumping below, where the about window's own
    // loop then runs nested until the timer closes it.
    PostMessageA(main(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    ASSERT_TRUE(testing::pumpUntil([] { return aboutVisit.seen; }));
    testing::pumpFor(50);
    EXPECT_TRUE(aboutVisit.ownerDisabled) << "the main window takes no input meanwhile";
    EXPECT_TRUE(IsWindowEnabled(main()));
    // Closed may mean destroyed or merely hidden; both are accepted.
    EXPECT_EQ(FindWindowA(kAboutWindowClass, nullptr) == nullptr ||
                  !IsWindowVisible(FindWindowA(kAboutWindowClass, nullptr)),
              true);
  }
}

TEST_F(MainWindowTest, CloseAndEscapeRequestTheEnd) {
  SendMessageA(main(), WM_CLOSE, 0, 0);
  // The close message is turned into a call of the handler, and ending the program is left to
  // whoever set it.
  EXPECT_EQ(closeRequests_, 1);
  EXPECT_TRUE(IsWindow(main())) << "the window is not destroyed the ordinary way";
  // Esc in any control goes through the message loop's filter.
  MSG escape{control(kResultListId), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  // True tells the message loop that the key is used up and must not be dispatched to the list.
  // The message is handed over directly here, so no focus is needed.
  EXPECT_TRUE(window_->preTranslate(escape));
  EXPECT_EQ(closeRequests_, 2);
}

}  // namespace
}  // namespace tessvar::win32
