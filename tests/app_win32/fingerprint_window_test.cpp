// The main window's fingerprint commands as a user meets them: the digest field and its Enter
// key, the clipboard, the popup menu's own section, the rows' backgrounds as the list draws
// them, the verdict column and the sum files written to disk.
#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/win32/drop_target.h"
#include "app/win32/list_view_marks.h"
#include "app/win32/main_window.h"
#include "app/win32/win32_clipboard.h"
#include "app/win32/win32_handles.h"
#include "app/win32/window_text.h"
#include "app_win32/dropped_files.h"
#include "app_win32/recording_boxes.h"
#include "app_win32/window_test_support.h"
#include "base/text_convert.h"
#include "base/ui_text.h"
#include "support/temp_dir.h"

namespace tessvar::win32 {
namespace {

using testing::DroppedFiles;
using testing::RecordingBoxes;

// Digests of the standard test messages, from their published values.
constexpr char kAbcMd5[] = "900150983cd24fb0d6963f7d28e17f72";
constexpr char kAbcSha256[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr char kDigestMd5[] = "f96b697d7cb7938d525a2f31aaf161d0";  // "message digest"
constexpr char kDigestSha1[] = "c12252ceda8be8994d5fa0290a47231c1d16aae3";
constexpr char kDigestSha256[] = "f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650";
constexpr char kEmptyMd5[] = "d41d8cd98f00b204e9800998ecf8427e";
constexpr char kEmptySha256[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// 文件.txt in the ANSI code page (GBK) of the tests.
const Text kChineseName = "\xCE\xC4\xBC\xFE.txt";

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool fileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A UTF-8 literal of the expected words in the code page the window shows.
Text shown(const char* utf8) { return utf8ToSystemText(utf8); }

class FingerprintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = dir_.path().string() + "\\";
    window_ = std::make_unique<MainWindow>(GetModuleHandleA(nullptr), boxes_, clipboard_);
    window_->setCloseHandler([] {});
    window_->launcher().setScanFinishedHook([this] { ++scansFinished_; });
    // The dialogs answer what the test put here; a real one would wait for a user.
    window_->setSumFilePickers([this] { return openChoice_; },
                               [this](const std::vector<DigestKind>& kinds) {
                                 offered_.push_back(kinds);
                                 return saveChoice_;
                               });
    window_->showCentred();
    testing::pumpFor(50);
  }
  void TearDown() override {
    testing::pumpUntil([this] { return window_->launcher().idle(); });
    window_.reset();
  }

  HWND control(ControlId id) const { return window_->control(id); }
  HWND list() const { return control(kResultListId); }
  ListViewTable& table() { return window_->table(); }

  // Writes each name (in the folder of the test) with its bytes; the full paths.
  std::vector<std::string> files(const std::vector<std::pair<std::string, std::string>>& named) {
    std::vector<std::string> paths;
    for (const auto& [name, bytes] : named) {
      paths.push_back(base_ + name);
      writeFile(paths.back(), bytes);
    }
    return paths;
  }

  void dropAndWait(const std::vector<std::string>& paths) {
    const int before = scansFinished_;
    auto* data = new DroppedFiles(paths);
    DWORD effect = DROPEFFECT_COPY;
    window_->dropTarget().Drop(data, MK_LBUTTON, POINTL{100, 100}, &effect);
    data->Release();
    ASSERT_TRUE(testing::pumpUntil([&] { return scansFinished_ > before; }));
    testing::pumpFor(30);
  }

  void command(int id) { SendMessageA(window_->window(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  // Enter in the field as the program's message loop meets a key: its filter first.
  void pressEnterInField() {
    const HWND field = control(kPastedHashFieldId);
    SetFocus(field);
    for (const UINT message : {UINT(WM_KEYDOWN), UINT(WM_KEYUP)}) {
      MSG key{field, message, VK_RETURN, 0x001C0001, GetTickCount(), {}};
      if (!window_->preTranslate(key)) {
        TranslateMessage(&key);
        DispatchMessageA(&key);
      }
    }
    testing::pumpFor(20);
  }

  std::vector<int> selectedRows() const {
    std::vector<int> rows;
    for (int row = -1;
         (row = static_cast<int>(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                              LVNI_SELECTED))) >= 0;)
      rows.push_back(row);
    return rows;
  }

  void select(std::initializer_list<int> rows) {
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    SendMessageA(list(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED;
    for (const int row : rows)
      SendMessageA(list(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&state));
  }

  int focusedRow() const {
    return static_cast<int>(
        SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }

  Text status() const {
    char text[512] = {};
    SendMessageA(control(kStatusBarId), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return text;
  }

  // The text the list shows in a cell: asked of the control, which asks the window.
  Text listText(int row, int column) const {
    std::array<char, 512> buffer{};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    SendMessageA(list(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return buffer.data();
  }

  int rowNamed(const Text& name) {
    for (int row = 0; row < table().rowCount(); ++row)
      if (table().cellText(row, 0) == name) return row;
    return -1;
  }

  int columnCount() const {
    const auto header = reinterpret_cast<HWND>(SendMessageA(list(), LVM_GETHEADER, 0, 0));
    return static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  }

  // The colour the list paints in the middle of the row's version cell, which is empty for
  // these files: the row's background, drawn by the list itself with the window's custom draw.
  COLORREF rowBackground(int row) const {
    SetFocus(control(kPastedHashFieldId));  // a list without the focus draws no selection
    RECT cell{};
    cell.top = columnIndex(ResultColumn::Version);
    cell.left = LVIR_BOUNDS;
    SendMessageA(list(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&cell));
    RECT client{};
    GetClientRect(list(), &client);
    if (cell.right > client.right) {
      // Beyond the SHA256 column's 64 digits: scrolled into sight first.
      SendMessageA(list(), LVM_SCROLL, static_cast<WPARAM>(cell.left - 8), 0);
      cell = RECT{LVIR_BOUNDS, columnIndex(ResultColumn::Version), 0, 0};
      SendMessageA(list(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&cell));
    }
    const WindowDc screen(list());
    const MemoryDc dc(CreateCompatibleDC(screen.get()));
    const OwnedBitmap picture(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    const Selection selected(dc.get(), picture.get());
    SendMessageA(list(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    return GetPixel(dc.get(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  }

  COLORREF markShade(int row) const {
    const auto shade = window_->fingerprintTools().marks().background(window_->table().rowKey(row));
    return shade ? colourOf(*shade) : RGB(255, 255, 255);
  }

  ::tessvar::testing::TempDir dir_;
  std::string base_;
  RecordingBoxes boxes_;
  Win32Clipboard clipboard_;
  std::unique_ptr<MainWindow> window_;
  int scansFinished_ = 0;
  std::optional<Text> openChoice_;
  std::optional<SumFileChoice> saveChoice_;
  std::vector<std::vector<DigestKind>> offered_;
};

TEST_F(FingerprintWindowTest, TheFieldStandsRightOfTheCheckBoxesAndTheMenuGainsASection) {
  const auto place = [&](ControlId id) {
    RECT rect{};
    GetWindowRect(control(id), &rect);
    MapWindowPoints(HWND_DESKTOP, window_->window(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  const RECT sha256 = place(kCheckSha256Id);
  const RECT label = place(kPastedHashLabelId);
  const RECT field = place(kPastedHashFieldId);
  EXPECT_GT(label.left, sha256.right);
  EXPECT_GE(field.left, label.right);
  EXPECT_LE(field.top, sha256.bottom);
  EXPECT_GE(field.bottom, sha256.top) << "in the check boxes' row";
  EXPECT_EQ(windowText(control(kPastedHashLabelId)), uiText(UiText::FieldPastedHash));
  EXPECT_EQ(windowText(control(kPastedHashFieldId)), "");
  RECT client{};
  GetClientRect(window_->window(), &client);
  EXPECT_LE(field.right, client.right) << "whole inside the window as it opens";
  // Wide enough for a SHA-1's 40 digits in the window's font (a SHA-256 scrolls).
  const Text digits(40, '0');
  const WindowDc dc(control(kPastedHashFieldId));
  const Selection font(dc.get(), reinterpret_cast<HGDIOBJ>(
                                     SendMessageA(control(kPastedHashFieldId), WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc.get(), digits.c_str(), 40, &extent);
  EXPECT_GT(field.right - field.left, extent.cx);

  const HMENU menu = window_->popupMenu();
  const std::array<int, 8> section = {
      0, kMenuComparePasted, kMenuMarkIdentical, kMenuSelectDuplicates,
      0, kMenuVerifySumFile, kMenuSaveSumFile,   -1};
  ASSERT_EQ(GetMenuItemCount(menu), 12 + 7);
  EXPECT_EQ(GetMenuItemID(menu, 11), static_cast<UINT>(kMenuAbout)) << "关于 keeps its place";
  for (int i = 0; i < 7; ++i) {
    const UINT id = GetMenuItemID(menu, 12 + i);
    if (section[static_cast<std::size_t>(i)] == 0) {
      EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(12 + i), MF_BYPOSITION) & MF_SEPARATOR,
                static_cast<UINT>(MF_SEPARATOR))
          << i;
    } else {
      EXPECT_EQ(id, static_cast<UINT>(section[static_cast<std::size_t>(i)])) << i;
    }
  }
}

// Pasted texts as users copy them from pages and mails, each typed into the field and sent with
// Enter: the right rows selected and marked, the first made current, and the status saying so.
TEST_F(FingerprintWindowTest, EnterInTheFieldSelectsAndShadesTheRowsWithThatDigest) {
  dropAndWait(files({{"abc.txt", "abc"},
                     {kChineseName, "message digest"},
                     {"empty.bin", ""},
                     {"abc copy.txt", "abc"}}));
  ASSERT_EQ(table().rowCount(), 4);
  struct Case {
    Text pasted;
    std::vector<int> rows;
    Text nameInStatus;
  };
  const std::vector<Case> cases = {
      {"  900150983CD24FB0D6963F7D28E17F72\r\n", {0, 3}, ""},
      {"SHA1: " + Text(kDigestSha1) + "  " + kChineseName, {1}, kChineseName},
      {"MD5 (empty.bin) = " + Text(kEmptyMd5), {2}, "empty.bin"},
      {"00000000000000000000000000000000", {}, ""},  // an MD5 that no file has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    SetWindowTextA(control(kPastedHashFieldId), c.pasted.c_str());
    pressEnterInField();
    if (!c.rows.empty()) {
      // Without a match the user's own selection stays; the marks tell the answer.
      EXPECT_EQ(selectedRows(), c.rows);
      EXPECT_EQ(focusedRow(), c.rows.front());
    }
    EXPECT_FALSE(status().empty()) << "never silence";
    if (!c.nameInStatus.empty()) {
      EXPECT_NE(status().find(c.nameInStatus), Text::npos) << status();
    }
    for (int row = 0; row < table().rowCount(); ++row) {
      const bool matched = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
      EXPECT_EQ(markShade(row) != RGB(255, 255, 255), matched) << "row " << row;
      EXPECT_EQ(rowBackground(row), markShade(row)) << "row " << row << " as the list draws it";
    }
  }
  EXPECT_EQ(windowText(control(kPastedHashFieldId)), cases.back().pasted) << "the field keeps it";

  // Input that holds no digest: a message in the status and a box, nothing selected.
  for (const Text& bad :
       {Text(""), Text("not a digest"), Text("900150983cd24fb0d6963f7d28e17f7")}) {
    SCOPED_TRACE(bad);
    boxes_.clear();
    SetWindowTextA(control(kPastedHashFieldId), bad.c_str());
    SendMessageA(control(kStatusBarId), SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(""));
    pressEnterInField();
    EXPECT_FALSE(status().empty());
    EXPECT_EQ(boxes_.shown().size(), 1u);
  }
}

TEST_F(FingerprintWindowTest, TheClipboardItemComparesWhatAnotherProgramCopied) {
  SendMessageA(control(kCheckSha256Id), BM_CLICK, 0, 0);
  dropAndWait(files({{"empty.bin", ""}, {"abc.txt", "abc"}}));
  ASSERT_EQ(table().rowCount(), 2);
  // Put there as UTF-16, as most programs copy text; the window reads it in its code page.
  const std::wstring copied = L"SHA256 = " + systemTextToWide(kAbcSha256) + L"\r\n";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, (copied.size() + 1) * sizeof(wchar_t)));
  {
    const GlobalLockGuard bytes(block.get());
    std::wmemcpy(static_cast<wchar_t*>(bytes.data()), copied.c_str(), copied.size() + 1);
  }
  if (SetClipboardData(CF_UNICODETEXT, block.get()) != nullptr) block.detach();
  CloseClipboard();

  EXPECT_EQ(clipboard_.text(), wideToSystemText(copied));
  command(kMenuComparePasted);
  EXPECT_EQ(windowText(control(kPastedHashFieldId)), "SHA256 = " + Text(kAbcSha256))
      << "on the field's one line";
  EXPECT_EQ(selectedRows(), std::vector<int>{1});
  EXPECT_NE(status().find("abc.txt"), Text::npos) << status();
  EXPECT_NE(rowBackground(1), RGB(255, 255, 255));
  EXPECT_EQ(rowBackground(0), RGB(255, 255, 255));

  // GBK text set through the program's own clipboard comes back byte for byte; an empty
  // clipboard has no text.
  const Text gbk = kChineseName + " " + kDigestMd5;
  ASSERT_TRUE(clipboard_.setText(gbk));
  EXPECT_EQ(clipboard_.text(), gbk);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(clipboard_.text(), std::nullopt);
  boxes_.clear();
  command(kMenuComparePasted);
  EXPECT_EQ(boxes_.shown().size(), 1u) << "an empty clipboard is told";
}

// A paste far longer than an edit box's usual limit of 32,767 characters, with the digest at
// its end: the field takes it whole and Enter finds the row, as the clipboard item does.
TEST_F(FingerprintWindowTest, ALongPasteIntoTheFieldIsComparedWhole) {
  dropAndWait(files({{"empty.bin", ""}, {"abc.txt", "abc"}}));
  ASSERT_EQ(table().rowCount(), 2);
  Text pasted;
  while (pasted.size() < 45000) pasted += "release notes, read me first; ";
  pasted += "MD5: " + Text(kAbcMd5);
  ASSERT_TRUE(clipboard_.setText(pasted));
  const HWND field = control(kPastedHashFieldId);
  SetWindowTextA(field, "");
  SetFocus(field);
  SendMessageA(field, WM_PASTE, 0, 0);
  EXPECT_EQ(windowText(field).size(), pasted.size()) << "nothing cut";
  boxes_.clear();
  pressEnterInField();
  EXPECT_EQ(selectedRows(), std::vector<int>{1});
  EXPECT_NE(status().find("abc.txt"), Text::npos) << status();
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(FingerprintWindowTest, IdenticalFilesShareABandAndTheDuplicatesAreSelected) {
  dropAndWait(files({{"a1.txt", "same"},
                     {"b1.txt", "other"},
                     {"a2.txt", "same"},
                     {"single.txt", "single"},
                     {"b2.txt", "other"},
                     {"a3.txt", "same"}}));
  ASSERT_EQ(table().rowCount(), 6);
  command(kMenuMarkIdentical);
  EXPECT_NE(status(), uiText(UiText::ScanDone));
  EXPECT_FALSE(status().empty());
  const COLORREF white = RGB(255, 255, 255);
  const std::array<COLORREF, 6> drawn = {rowBackground(0), rowBackground(1), rowBackground(2),
                                         rowBackground(3), rowBackground(4), rowBackground(5)};
  EXPECT_NE(drawn[0], white);
  EXPECT_EQ(drawn[2], drawn[0]);
  EXPECT_EQ(drawn[5], drawn[0]);
  EXPECT_NE(drawn[1], white);
  EXPECT_EQ(drawn[4], drawn[1]);
  EXPECT_NE(drawn[1], drawn[0]) << "each group its own band";
  EXPECT_EQ(drawn[3], white) << "a file like no other";

  command(kMenuSelectDuplicates);
  EXPECT_EQ(selectedRows(), (std::vector<int>{2, 4, 5})) << "every member but each group's first";

  command(kMenuClearList);
  EXPECT_EQ(table().rowCount(), 0);
  dropAndWait(files({{"a1.txt", "same"}}));
  EXPECT_EQ(rowBackground(0), white) << "marks go with the list";
}

// The duplicates are selected exactly however many of the list they are: the window selects
// more than half of the rows by selecting all and letting the others go.
TEST_F(FingerprintWindowTest, TheDuplicatesAreSelectedExactlyHoweverManyTheyAre) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<int> duplicates;
  };
  const std::vector<Case> cases = {
      {{{"a1.txt", "same"},
        {"a2.txt", "same"},
        {"a3.txt", "same"},
        {"a4.txt", "same"},
        {"x.txt", "other"}},
       {1, 2, 3}},
      {{{"x.txt", "other"},
        {"a1.txt", "same"},
        {"a2.txt", "same"},
        {"a3.txt", "same"},
        {"a4.txt", "same"}},
       {2, 3, 4}},
      {{{"a1.txt", "same"}, {"a2.txt", "same"}}, {1}},
      {{{"a1.txt", "same"}, {"b1.txt", "other"}, {"c.txt", "single"}, {"a2.txt", "same"}}, {3}},
  };
  for (const Case& c : cases) {
    command(kMenuClearList);
    dropAndWait(files(c.files));
    ASSERT_EQ(table().rowCount(), static_cast<int>(c.files.size()));
    // A selection left from before must not survive.
    select({0, static_cast<int>(c.files.size()) - 1});
    command(kMenuSelectDuplicates);
    EXPECT_EQ(selectedRows(), c.duplicates) << c.files.size() << " rows";
    EXPECT_EQ(focusedRow(), c.duplicates.front()) << "the first duplicate is current";
  }
}

// A sum file as a user has one: names relative to its folder, one of them in GBK, one file
// changed since, one gone, one that another program holds open without sharing it.
struct SumFileCase {
  const char* name;
  bool utf8;
  // One line per file, from its name and its listed digest.
  std::string (*line)(const std::string& name, const std::string& digest);
  bool sha256;
};

std::string md5sumLine(const std::string& name, const std::string& digest) {
  return digest + "  " + name + "\n";
}
std::string bsdLine(const std::string& name, const std::string& digest) {
  return "SHA256 (" + name + ") = " + digest + "\r\n";
}

TEST_F(FingerprintWindowTest, VerifyingASumFileGivesEveryListedFileItsVerdict) {
  const std::array<SumFileCase, 2> cases = {{
      {"list.md5", false, &md5sumLine, false},
      {"list.sha256", true, &bsdLine, true},
  }};
  for (const SumFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    command(kMenuClearList);
    files({{"ok.txt", "abc"},
           {kChineseName, "message digest"},
           {"changed.txt", "abd"},
           {"locked.txt", ""}});
    DeleteFileA((base_ + "gone.txt").c_str());
    const std::string chinese = c.utf8 ? systemTextToUtf8(kChineseName) : kChineseName;
    const std::vector<std::pair<std::string, std::string>> listed = {
        {"ok.txt", c.sha256 ? kAbcSha256 : kAbcMd5},
        {chinese, c.sha256 ? kDigestSha256 : kDigestMd5},
        {"changed.txt", c.sha256 ? kAbcSha256 : kAbcMd5},
        {"gone.txt", c.sha256 ? kEmptySha256 : kEmptyMd5},
        {"locked.txt", c.sha256 ? kEmptySha256 : kEmptyMd5},
    };
    std::string text;
    for (const auto& [name, digest] : listed) text += c.line(name, digest);
    const std::string sumFile = base_ + c.name;
    writeFile(sumFile, text);

    const HANDLE locked = CreateFileA((base_ + "locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    openChoice_ = sumFile;
    boxes_.clear();
    command(kMenuVerifySumFile);
    const Text summary = shown("共5个：一致2，不一致1，缺失1，无法读取1");
    const bool ended = testing::pumpUntil([&] { return !boxes_.shown().empty(); });
    CloseHandle(locked);
    ASSERT_TRUE(ended) << "no box at the end";
    testing::pumpFor(30);
    EXPECT_NE(boxes_.shown().back().find(summary), std::string::npos) << boxes_.shown().back();
    EXPECT_EQ(status(), summary);
    if (c.sha256) {
      EXPECT_EQ(SendMessageA(control(kCheckSha256Id), BM_GETCHECK, 0, 0), BST_CHECKED)
          << "the digest the file lists is turned on where the user sees it";
      EXPECT_GT(SendMessageA(list(), LVM_GETCOLUMNWIDTH, columnIndex(ResultColumn::Sha256), 0), 0);
    }

    ASSERT_EQ(columnCount(), kTableColumnCount + 1);
    char title[64] = {};
    LVCOLUMNA header{};
    header.mask = LVCF_TEXT;
    header.pszText = title;
    header.cchTextMax = sizeof title;
    SendMessageA(list(), LVM_GETCOLUMNA, ListViewMarks::kVerdictColumn,
                 reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(Text(title), uiText(UiText::ColumnVerdict));
    std::array<int, kTableColumnCount + 1> onScreen{};
    SendMessageA(list(), LVM_GETCOLUMNORDERARRAY, onScreen.size(),
                 reinterpret_cast<LPARAM>(onScreen.data()));
    EXPECT_EQ(onScreen[1], ListViewMarks::kVerdictColumn) << "in sight, beside the name";
    const std::array<std::pair<Text, UiText>, 5> verdicts = {{
        {"ok.txt", UiText::VerdictOk},
        {kChineseName, UiText::VerdictOk},
        {"changed.txt", UiText::VerdictFailed},
        {"gone.txt", UiText::VerdictMissing},
        {"locked.txt", UiText::VerdictUnreadable},
    }};
    for (const auto& [name, verdict] : verdicts) {
      const int row = rowNamed(name);
      ASSERT_GE(row, 0) << name << " has a row";
      EXPECT_EQ(listText(row, ListViewMarks::kVerdictColumn), uiText(verdict)) << name;
      EXPECT_EQ(rowBackground(row) == RGB(255, 255, 255), verdict == UiText::VerdictOk) << name;
    }

    // A click on the verdict column's header: the failures first, worst first.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list();
    click.hdr.idFrom = kResultListId;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = ListViewMarks::kVerdictColumn;
    SendMessageA(window_->window(), WM_NOTIFY, kResultListId, reinterpret_cast<LPARAM>(&click));
    const std::vector<Text> order = {listText(0, 8), listText(1, 8), listText(2, 8), listText(3, 8),
                                     listText(4, 8)};
    EXPECT_EQ(order,
              (std::vector<Text>{uiText(UiText::VerdictFailed), uiText(UiText::VerdictUnreadable),
                                 uiText(UiText::VerdictMissing), uiText(UiText::VerdictOk),
                                 uiText(UiText::VerdictOk)}));
    EXPECT_EQ(listText(0, 0), "changed.txt") << "rows move whole";
  }
  command(kMenuClearList);
  EXPECT_EQ(columnCount(), kTableColumnCount) << "the verdict column goes with the list";
}

// Names of files that are gone, as the row shows them: the reading the list was written in,
// told by a BOM, by lines that are UTF-8 throughout, or by a name that is no GBK text. A name
// that reads both ways in a list of mixed lines keeps its GBK reading.
TEST_F(FingerprintWindowTest, AGoneFileShowsItsNameInTheLettersTheListMeant) {
  // UTF-8 names: the first is no GBK text, the second reads as GBK too (as "鍒犻櫎.txt").
  const std::string deletedUtf8 = "\xE5\xB0\x86\xE8\xA2\xAB\xE5\x88\xA0\xE9\x99\xA4.txt";
  const std::string oneUtf8 = "\xE5\x88\xA0.txt";               // 删.txt, no GBK text either
  const std::string bothUtf8 = "\xE5\x88\xA0\xE9\x99\xA4.txt";  // 删除.txt
  // GBK names: the second reads as UTF-8 too (as "д.txt").
  const std::string deletedGbk = "\xBD\xAB\xB1\xBB\xC9\xBE\xB3\xFD.txt";
  const std::string writeGbk = "\xD0\xB4.txt";  // 写.txt
  struct Case {
    const char* what;
    std::string text;
    std::vector<Text> shownNames;  // the rows of the gone files
  };
  const auto line = [](const std::string& name) {
    return std::string(kEmptyMd5) + "  " + name + "\n";
  };
  const std::string ok = std::string(kAbcMd5) + "  ok.txt\n";
  const std::vector<Case> cases = {
      {"UTF-8, as md5sum writes on Linux",
       ok + line(deletedUtf8) + line(bothUtf8),
       {shown("将被删除.txt"), shown("删除.txt")}},
      {"UTF-8 with a BOM, one GBK line",
       "\xEF\xBB\xBF" + ok + line(bothUtf8) + line(deletedGbk),
       {shown("删除.txt"), shown("将被删除.txt")}},
      {"GBK", ok + line(deletedGbk) + line(writeGbk), {shown("将被删除.txt"), shown("写.txt")}},
      // The name that reads both ways stays as the list's bytes stand.
      {"mixed lines",
       ok + line(oneUtf8) + line(deletedGbk) + line(bothUtf8),
       {shown("删.txt"), shown("将被删除.txt"), bothUtf8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    command(kMenuClearList);
    files({{"ok.txt", "abc"}});
    const std::string sumFile = base_ + "list.md5";
    writeFile(sumFile, c.text);
    openChoice_ = sumFile;
    boxes_.clear();
    command(kMenuVerifySumFile);
    ASSERT_TRUE(testing::pumpUntil([&] { return !boxes_.shown().empty(); })) << "no box at the end";
    testing::pumpFor(30);
    ASSERT_EQ(table().rowCount(), static_cast<int>(c.shownNames.size()) + 1);
    EXPECT_EQ(listText(rowNamed("ok.txt"), ListViewMarks::kVerdictColumn),
              uiText(UiText::VerdictOk));
    for (const Text& name : c.shownNames) {
      const int row = rowNamed(name);
      ASSERT_GE(row, 0) << systemTextToUtf8(name)
                        << " has a row; the rows: " << systemTextToUtf8(table().cellText(1, 0))
                        << ", " << systemTextToUtf8(table().cellText(2, 0));
      EXPECT_EQ(listText(row, 0), name);
      EXPECT_TRUE(table().cellText(row, columnIndex(ResultColumn::Path)).ends_with("\\" + name));
      EXPECT_EQ(listText(row, ListViewMarks::kVerdictColumn), uiText(UiText::VerdictMissing));
    }
  }
}

// Saving: all rows when none is selected, else the selected ones; only the computed digests
// offered; names relative to the sum file's folder where they lie beneath it; LF, no BOM; the
// file reads back through the window's own check. A write that cannot be done is a box and
// no file.
TEST_F(FingerprintWindowTest, ASavedSumFileHoldsTheRowsAndVerifiesAgain) {
  ::tessvar::testing::TempDir elsewhere;
  CreateDirectoryA((base_ + "sub").c_str(), nullptr);
  const std::string outside = elsewhere.writeFile("outside.txt", "");
  std::vector<std::string> paths =
      files({{"abc.txt", "abc"}, {"sub\\" + kChineseName, "message digest"}});
  paths.push_back(outside);
  dropAndWait(paths);
  ASSERT_EQ(table().rowCount(), 3);

  command(kMenuSaveSumFile);
  ASSERT_EQ(offered_.size(), 1u);
  EXPECT_EQ(offered_[0], (std::vector<DigestKind>{DigestKind::md5, DigestKind::sha1}))
      << "SHA-256 was not computed";
  EXPECT_TRUE(boxes_.shown().empty()) << "a cancelled dialog is no error";

  const std::string all = base_ + "all.md5";
  saveChoice_ = SumFileChoice{all, DigestKind::md5};
  command(kMenuSaveSumFile);
  const std::string text = readFile(all);
  EXPECT_EQ(text.rfind(std::string(kAbcMd5) + "  abc.txt\n", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find(std::string(kDigestMd5) + "  sub/" + systemTextToUtf8(kChineseName) + "\n"),
            std::string::npos)
      << "relative, '/' between folders, in UTF-8 as sha256sum reads it: " << text;
  EXPECT_NE(text.find(kEmptyMd5), std::string::npos);
  EXPECT_NE(text.find("outside.txt"), std::string::npos);
  EXPECT_FALSE(status().empty());

  select({1});
  const std::string one = base_ + "one.sha1";
  saveChoice_ = SumFileChoice{one, DigestKind::sha1};
  command(kMenuSaveSumFile);
  const std::string oneText = readFile(one);
  EXPECT_EQ(std::count(oneText.begin(), oneText.end(), '\n'), 1) << oneText;
  EXPECT_EQ(oneText.rfind(kDigestSha1, 0), 0u) << oneText;

  // What was written verifies in the window: three files, each 一致.
  command(kMenuClearList);
  boxes_.clear();
  openChoice_ = all;
  command(kMenuVerifySumFile);
  ASSERT_TRUE(testing::pumpUntil([&] { return !boxes_.shown().empty(); }));
  testing::pumpFor(30);
  EXPECT_EQ(status(), shown("共3个：一致3，不一致0，缺失0，无法读取0"));

  boxes_.clear();
  const std::string nowhere = base_ + "no such folder\\sums.md5";
  saveChoice_ = SumFileChoice{nowhere, DigestKind::md5};
  command(kMenuSaveSumFile);
  EXPECT_EQ(boxes_.shown().size(), 1u) << "the failed write is told";
  EXPECT_FALSE(fileExists(nowhere));
  const std::string replaced = base_ + "kept.md5";
  writeFile(replaced, "an earlier list\n");
  saveChoice_ = SumFileChoice{replaced, DigestKind::sha256};
  boxes_.clear();
  command(kMenuSaveSumFile);
  EXPECT_EQ(readFile(replaced), "an earlier list\n") << "no SHA-256 to write: the old file stays";
}

TEST_F(FingerprintWindowTest, ASumFileThatCannotBeReadIsToldAndStartsNothing) {
  openChoice_ = base_ + "no such.md5";
  command(kMenuVerifySumFile);
  // The list is read apart from the GUI thread: its box comes once that has failed.
  ASSERT_TRUE(testing::pumpUntil([&] { return !boxes_.shown().empty(); }));
  testing::pumpFor(50);
  EXPECT_EQ(boxes_.shown().size(), 1u);
  EXPECT_TRUE(window_->launcher().idle());
  EXPECT_EQ(columnCount(), kTableColumnCount);
  openChoice_.reset();
  boxes_.clear();
  command(kMenuVerifySumFile);
  EXPECT_TRUE(boxes_.shown().empty()) << "a cancelled dialog is no error";
}

}  // namespace
}  // namespace tessvar::win32
