/*
 * Builds the main window with its controls and routes window messages to the objects that do the
 * work. The constructor creates the frame, and WM_CREATE, sent inside that call, builds the
 * controls first and then the table, views, launcher and tools, each from those made before it.
 * Notifications of the result list go to the marks, then to the table, then to the click handlers,
 * while toolbar, menu and double-click commands meet in runCommand. What a scan writes is gathered
 * in the table and the settling view and reaches the controls in settleScanWrites. While the
 * launcher is busy, a timer paces the redrawing.
 */
#include "app/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "app/common/window_commands.h"
#include "app/common/window_layout.h"
#include "app/win32/about_window.h"
#include "app/win32/drawn_pictures.h"
#include "app/win32/drop_target.h"
#include "app/win32/enter_key.h"
#include "app/win32/open_dialog.h"
#include "app/win32/song_font.h"
#include "app/win32/ui_thread.h"
#include "app/win32/window_class.h"
#include "base/exit.h"
#include "base/fault.h"
#include "base/new_file.h"
#include "base/text_convert.h"
#include "base/ui_text.h"
#include "results/sort.h"

namespace tessvar::win32 {
namespace {

// While scans run, the windows they write to are drawn this often.
constexpr UINT_PTR kRedrawTimer = 1;
// Five ticks a second at best: WM_TIMER is handed out when no other message waits, so a full queue
// stretches the interval.
constexpr UINT kRedrawIntervalMs = 200;

// The result list and the text view stand on the tab control's page, which starts at the
// tab control's corner; here they are the main window's children.
layout::Box inClientArea(layout::Box onPage) {
  // Shifts the position and keeps the size: with the tab control at (0, 30), a box at (4, 24) on
  // the page lands at (4, 54).
  return {layout::kTabControl.left + onPage.left, layout::kTabControl.top + onPage.top,
          onPage.width, onPage.height};
}

// The picture's place in the toolbar's image list (drawn_pictures: about, save, open, copy).
int imageIndex(ToolbarPicture picture) {
  // These numbers must follow the order in which createToolbarImages fills the list, or buttons
  // show each other's pictures.
  switch (picture) {
    case ToolbarPicture::About:
      return 0;
    case ToolbarPicture::Save:
      return 1;
    case ToolbarPicture::Open:
      return 2;
    case ToolbarPicture::Copy:
      return 3;
  }
  // Reached by a value outside the four enumerators.
  return 0;
}

// Where the frame stands when it is centred on the screen.
layout::Box centredFrame() { return centredPlace(layout::kMainOuter, CentringArea::Screen); }

// Position and z-order stay as they are. The order matters here because overlapping siblings rely
// on the order in which createControls made them.
void resize(HWND control, int width, int height) {
  SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// The icons and the progress window must exist before the frame: the WM_CREATE handler, which runs
// inside createOwnedWindow, sets the icons and uses progress_ for the views, the launcher and the
// drop registration.
MainWindow::MainWindow(HINSTANCE instance, MessageBoxes& boxes, Clipboard& clipboard)
    : boxes_(boxes), clipboard_(clipboard) {
  white_.reset(CreateSolidBrush(RGB(255, 255, 255)));
  bigIcon_ = createWindowIcon(48);
  smallIcon_ = createWindowIcon(16);
  progress_ = std::make_unique<ProgressWindow>(instance);
  registerWindowClassOnce(instance, kMainWindowClass, bigIcon_.get(), smallIcon_.get());
  createOwnedWindow(instance, 0, kMainWindowClass, uiText(UiText::MainWindowTitle),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, centredFrame());
  // A null handle means that creation failed; the system's error is turned into text here, before
  // later calls can replace it.
  if (window() == nullptr) raiseFault(kFaultPlatform, "CreateWindowEx: " + lastSystemErrorText());
  setUiThreadWindow(window());
}

// Takes down in reverse what reaches into this object: first the queue's callback, then the drop
// registrations, last the window. The handle is copied to `frame` because DestroyWindow needs it
// after detachWindow.
MainWindow::~MainWindow() {
  // The callback captures `this` and uses table_ and settlingView_, so it must be gone before the
  // members are.
  uiThreadQueue().setSettle(nullptr);
  setUiThreadWindow(nullptr);
  if (const HWND frame = window()) {
    // Each registration holds a reference to the drop target and has to be revoked while its
    // window still exists.
    RevokeDragDrop(frame);
    if (progress_ != nullptr) RevokeDragDrop(progress_->window());
    detachWindow();
    DestroyWindow(frame);
  }
}

// A case that has dealt with its message returns; one that breaks out of the switch leaves the
// message to DefWindowProcA.
LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Asked before the switch, so a message that carries posted work is not taken for one of the
  // window's own.
  if (runCarriedWork(message, wParam, lParam)) return 0;
  switch (message) {
    case WM_CREATE:
      // The window does not take ownership of the icons: bigIcon_ and smallIcon_ have to live as
      // long as it does.
      SendMessageA(window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
      SendMessageA(window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
      createControls();
      enableFileDrop();
      return 0;
    case WM_SIZE: {
      // The client width is the low half and the height the high half: 0x02580320 gives 0x0320 =
      // 800 wide and 0x0258 = 600 high.
      const int width = LOWORD(lParam);
      const int height = HIWORD(lParam);
      // The toolbar and the status bar lie along the top and bottom edges at the full width.
      const HWND toolbar = control(kToolbarId);
      RECT bar{};
      GetWindowRect(toolbar, &bar);
      // The toolbar keeps the height createToolbar measured for it. The rectangle is in screen
      // coordinates, which cancel out in the difference.
      resize(toolbar, width, bar.bottom - bar.top);
      // A status bar works out its own place from its parent's client area on WM_SIZE, so the
      // parameters can be zero.
      SendMessageA(control(kStatusBarId), WM_SIZE, 0, 0);
      onMainWindowResized(width, height);
      return 0;
    }
    case WM_NOTIFY:
      // NMHDR is the first member of every larger notification structure, which is what lets
      // onNotify cast it once the sender and code are known.
      return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_TIMER:
      // No null check is needed: the timer is started by the busy hook, which is installed after
      // redrawThrottle_ is made.
      if (wParam == kRedrawTimer) {
        redrawThrottle_->tick();
        return 0;
      }
      break;
    case WM_COMMAND: {
      // The low half is the command or control id, the high half a control's notification code.
      const int command = LOWORD(wParam);
      if (command == kCheckSha256Id) {
        if (HIWORD(wParam) == BN_CLICKED) {
          // An auto check box has already changed its mark when BN_CLICKED arrives, so BM_GETCHECK
          // gives the new state.
          showSha256(SendMessageA(control(kCheckSha256Id), BM_GETCHECK, 0, 0) == BST_CHECKED);
        }
        return 0;
      }
      // Button i has the id kToolbarCommandBase + i, so the upper bound is exclusive. Other ids,
      // those of ordinary controls' notifications included, go to runMenuCommand, which drops the
      // ones it does not know.
      if (command >= kToolbarCommandBase &&
          command < kToolbarCommandBase + static_cast<int>(kToolbarButtons.size())) {
        onToolbarButton(command - kToolbarCommandBase);
      } else {
        runMenuCommand(command);
      }
      return 0;
    }
    // A read-only edit control asks for its colours with this message, not with WM_CTLCOLOREDIT.
    case WM_CTLCOLORSTATIC:
      // The read-only text view keeps black text on white.
      if (reinterpret_cast<HWND>(lParam) == control(kTextViewId)) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        // The returned brush paints the background and stays ours, so white_ is kept for the
        // window's life instead of being made per message.
        return reinterpret_cast<LRESULT>(white_.get());
      }
      break;
    case WM_CLOSE:
      // Closing ends the program at once; the window is never destroyed the ordinary way.
      if (closeHandler_) {
        closeHandler_();
      } else {
        exitProgram(0);
      }
      // DefWindowProcA would answer WM_CLOSE by destroying the window; returning 0 keeps it when
      // closeHandler_ comes back.
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window(), message, wParam, lParam);
}

// Runs once, inside WM_CREATE. The order of the second half is fixed by references: the table
// comes before the sorter, copier and views, the views before the launcher, and the launcher
// before the fingerprint tools.
void MainWindow::createControls() {
  // Siblings created first lie on top: the check boxes and labels above the toolbar's free
  // end, the list and the text view above the tab control.
  const DWORD checkBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  createChild({"BUTTON", uiText(UiText::CheckLowercase), checkBox, 0, layout::kCheckLowercase,
               kCheckLowercaseId});
  createChild({"BUTTON", uiText(UiText::CheckMd5), checkBox, 0, layout::kCheckMd5, kCheckMd5Id});
  createChild({"BUTTON", uiText(UiText::CheckSha1), checkBox, 0, layout::kCheckSha1, kCheckSha1Id});
  createChild(
      {"BUTTON", uiText(UiText::CheckSha256), checkBox, 0, layout::kCheckSha256, kCheckSha256Id});
  // MD5 and SHA1 start checked, SHA256 unchecked to match its zero-width column. BM_SETCHECK sends
  // no BN_CLICKED, so checking a box here runs no handler.
  SendMessageA(control(kCheckMd5Id), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(control(kCheckSha1Id), BM_SETCHECK, BST_CHECKED, 0);
  // After the check boxes in the tab order too.
  createChild({"STATIC", uiText(UiText::FieldPastedHash), WS_VISIBLE | SS_CENTERIMAGE, 0,
               layout::kPastedHashLabel, kPastedHashLabelId});
  const HWND pastedHashField =
      createChild({"EDIT", Text(), WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                   layout::kPastedHashField, kPastedHashFieldId});
  // A paste is compared whole, as the clipboard command compares it; the edit box's default
  // limit of 32,767 characters would cut a long one silently. Zero asks for the largest.
  SendMessageA(pastedHashField, EM_SETLIMITTEXT, 0, 0);
  createChild(
      {"STATIC", uiText(UiText::HintLabel), WS_VISIBLE, 0, layout::kHintLabel, kHintLabelId});
  // Created without WS_VISIBLE, unlike the other labels.
  createChild(
      {"STATIC", uiText(UiText::SortMarkerInitial), 0, 0, layout::kSortMarkerLabel, kSortLabelId});

  createResultList();
  // Starts hidden, since the tab control opens on the list's page; showPage swaps the two.
  const HWND textView = createChild(
      {"EDIT", Text(), WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
       WS_EX_CLIENTEDGE, inClientArea(layout::kTextViewOnPage), kTextViewId});
  SendMessageA(textView, EM_SETLIMITTEXT, 0, 0);

  const HWND tab =
      createChild({WC_TABCONTROLA, Text(), WS_VISIBLE, 0, layout::kTabControl, kTabId});
  for (const UiText page : {UiText::TabList, UiText::TabText}) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(uiText(page).c_str());
    // The count before the insertion is the index that appends: 0 for the list, then 1 for the
    // text, the numbers showPage goes by.
    const auto index = SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }

  createToolbar();

  const HWND status =
      createChild({STATUSCLASSNAMEA, Text(), WS_VISIBLE, 0, layout::Box{0, 0, 0, 0}, kStatusBarId});
  const auto rightEdges = layout::statusPartRightEdges();
  SendMessageA(status, SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data()));
  SendMessageA(status, SB_SETMINHEIGHT, layout::kStatusBarHeight, 0);
  // The minimum height takes effect when the bar is next told to size itself.
  SendMessageA(status, WM_SIZE, 0, 0);

  createPopupMenu();
  table_ = std::make_unique<ListViewTable>(control(kResultListId));
  selectionHold_ = std::make_unique<ListSelectionHold>(control(kResultListId));
  options_ = std::make_unique<CheckBoxOptions>(control(kCheckMd5Id), control(kCheckSha1Id),
                                               control(kCheckLowercaseId), control(kCheckSha256Id));
  sortMarker_ = std::make_unique<LabelSortMarker>(control(kSortLabelId));
  sorter_ = std::make_unique<ColumnSorter>(uiThreadQueue(), *table_, *table_, *sortMarker_);
  copier_ =
      std::make_unique<SelectionCopier>(uiThreadQueue(), *table_, *table_, clipboard_, boxes_);
  // The callback reads launcher_ when it runs, not here, where it is still null; it must not be
  // called before the launcher is made below.
  scanView_ = std::make_unique<WindowScanView>(*progress_, status, textView, *table_,
                                               [this] { launcher_->closeProgressRequested(); });
  settlingView_ = std::make_unique<SettlingScanView>(*scanView_);
  // Of the bar steps and texts that one run of the queue carries, only the last are drawn.
  // The rows and texts of that run reach the list as one count and one changed range.
  uiThreadQueue().setSettle([this] { settleScanWrites(); });
  // The launcher is given the settling view, not scanView_ itself: writing to scanView_ directly
  // would bypass the gathering that settleScanWrites ends.
  launcher_ = std::make_unique<ScanLauncher>(
      ScanPorts{*table_, *settlingView_, *options_, boxes_,
                [status](const Text& text) {
                  SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(text.c_str()));
                }},
      *progress_);
  redrawThrottle_ = std::make_unique<RedrawThrottle>(
      std::vector<HWND>{control(kResultListId), status, progress_->label(), progress_->overallBar(),
                        progress_->fileBar()});
  // Hold and timer go together: tick() is called from this timer alone, so a hold without it would
  // get no ticks until release().
  launcher_->setBusyHook([this](bool busy) {
    if (busy) {
      redrawThrottle_->hold();
      SetTimer(window(), kRedrawTimer, kRedrawIntervalMs, nullptr);
    } else {
      KillTimer(window(), kRedrawTimer);
      redrawThrottle_->release();
    }
  });
  createFingerprintTools();
}

// Shared by the queue's callback and the fingerprint shell, so both bring the list up to date
// first and the progress view after it.
void MainWindow::settleScanWrites() {
  table_->settle();
  settlingView_->settle();
}

// The shell comes first because the tools take it, and the marks come last because they read the
// tools' marks. The shell therefore gets its pointers to listMarks_ and selectionHold_ afterwards;
// both stay owned here.
void MainWindow::createFingerprintTools() {
  fingerprintShell_ = std::make_unique<WindowFingerprintShell>(
      FingerprintControls{window(), control(kResultListId), control(kStatusBarId),
                          control(kPastedHashFieldId), control(kCheckMd5Id), control(kCheckSha1Id),
                          control(kCheckSha256Id)},
      *launcher_, boxes_, [this] { settleScanWrites(); });
  fingerprintTools_ = std::make_unique<FingerprintTools>(uiThreadQueue(), *table_, clipboard_,
                                                         boxes_, *fingerprintShell_);
  listMarks_ =
      std::make_unique<ListViewMarks>(control(kResultListId), *table_, fingerprintTools_->marks());
  fingerprintShell_->setListMarks(listMarks_.get());
  fingerprintShell_->setSelectionHold(selectionHold_.get());
  callOnEnter(control(kPastedHashFieldId), [this] { fingerprintTools_->comparePastedField(); });
}

void MainWindow::createResultList() {
  // A virtual list: the table serves the texts it draws, so its length costs the control
  // nothing.
  const HWND list =
      createChild({WC_LISTVIEWA, Text(), WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA,
                   WS_EX_STATICEDGE, inClientArea(layout::kResultListOnPage), kResultListId});
  const LPARAM extended = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_FLATSB;
  // The first parameter is a mask: the call changes these three styles and leaves the others as
  // they are.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, static_cast<WPARAM>(extended), extended);
  SendMessageA(list, LVM_SETTEXTCOLOR, 0, RGB(0, 0, 0));
  SendMessageA(list, LVM_SETBKCOLOR, 0, RGB(255, 255, 255));
  SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, RGB(255, 255, 255));
  // Column index and subitem are the same number, the one by which the table is later asked for a
  // cell's text.
  for (std::size_t i = 0; i < layout::kColumns.size(); ++i) {
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = layout::kColumns[i].width;
    column.iSubItem = static_cast<int>(i);
    column.pszText = const_cast<char*>(uiText(layout::kColumns[i].title).c_str());
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  // The SHA256 column after the seven holds its cells always; it has no width while its box is
  // off, so the list looks as it did.
  LVCOLUMNA sha256{};
  sha256.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  sha256.fmt = LVCFMT_LEFT;
  sha256.cx = 0;
  sha256.iSubItem = columnIndex(ResultColumn::Sha256);
  sha256.pszText = const_cast<char*>(uiText(layout::kSha256ColumnTitle).c_str());
  SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(sha256.iSubItem),
               reinterpret_cast<LPARAM>(&sha256));
  // Shown right after SHA1, beside the other digests; its index stays after the seven, so
  // every layout and sort of those is as it was.
  std::array<int, kTableColumnCount> order{};
  // `order` holds a column index for each place on screen, from the left. With eight columns and
  // SHA1 at 5, say, 0 1 2 3 4 5 6 7 becomes 0 1 2 3 4 5 7 6.
  for (int column = 0; column < kTableColumnCount; ++column) order[column] = column;
  std::rotate(order.begin() + columnIndex(ResultColumn::Sha1) + 1,
              order.begin() + columnIndex(ResultColumn::Sha256), order.end());
  // The array has to name every column the list has, so this follows the last insertion and
  // precedes the verdict column.
  SendMessageA(list, LVM_SETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
}

// Opens or closes the column and adds or removes its menu entry. The cells are not touched, so
// digests already stored show up when the column opens.
void MainWindow::showSha256(bool shown) {
  // Set before the width: widening the column raises a header notification, which
  // keepsSha256ColumnClosed would refuse while this is still false.
  sha256Shown_ = shown;
  const HWND list = control(kResultListId);
  int width = 0;
  if (shown) {
    // Wide enough for 64 digits of the list's font.
    int widestDigit = 0;
    // Both letter cases are measured because digests may be shown in either. If the widest digit
    // takes 7 pixels, 64 of them need 448.
    for (const char digit : std::string_view("0123456789abcdefABCDEF")) {
      const char text[2] = {digit, '\0'};
      widestDigit =
          std::max(widestDigit, static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0,
                                                              reinterpret_cast<LPARAM>(text))));
    }
    width = layout::sha256ColumnWidth(widestDigit);
  }
  SendMessageA(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(columnIndex(ResultColumn::Sha256)),
               MAKELPARAM(width, 0));
  const auto id = static_cast<UINT>(menuCommandId(WindowCommand::CopySha256));
  // Removing first keeps a repeated call from adding a second entry; if there is none, the call
  // merely fails.
  DeleteMenu(popupMenu_.get(), id, MF_BYCOMMAND);
  if (shown) {
    InsertMenuA(popupMenu_.get(), static_cast<UINT>(kSha256MenuPosition), MF_BYPOSITION | MF_STRING,
                id, uiText(kSha256MenuEntry.text).c_str());
  }
}

// True for header notifications that would open the hidden column. The list view passes its
// header's notifications on to this window, and onNotify answers TRUE to these, which stops a drag
// or a change of width.
bool MainWindow::keepsSha256ColumnClosed(const NMHDR& header) const {
  if (sha256Shown_) return false;
  const auto listHeader =
      reinterpret_cast<HWND>(SendMessageA(control(kResultListId), LVM_GETHEADER, 0, 0));
  // Checked before an item index is read, since another control's notification need not hold one.
  if (header.hwndFrom != listHeader) return false;
  // The ANSI and wide structures differ only in the type of their text pointer, so one cast serves
  // both kinds of code.
  const auto& change = reinterpret_cast<const NMHEADERA&>(header);
  if (change.iItem != columnIndex(ResultColumn::Sha256)) return false;
  switch (header.code) {
    case HDN_BEGINTRACKA:
    case HDN_BEGINTRACKW:
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
      return true;
    case HDN_ITEMCHANGINGA:
    case HDN_ITEMCHANGINGW:
      // A width of 0 passes, so that showSha256(false), which has already cleared sha256Shown_,
      // can close the column. Changes that leave the width alone pass too.
      return change.pitem != nullptr && (change.pitem->mask & HDI_WIDTH) != 0 &&
             change.pitem->cxy != 0;
    default:
      return false;
  }
}

void MainWindow::createToolbar() {
  const HWND toolbar = createChild({TOOLBARCLASSNAMEA, Text(),
                                    WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                                        CCS_NODIVIDER | CCS_NOPARENTALIGN,
                                    0, layout::kToolbar, kToolbarId});
  // Has to be sent before buttons are added: it tells the control which layout of TBBUTTON to
  // expect.
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  toolbarImages_ = createToolbarImages();
  // The toolbar uses the image list without owning it, so toolbarImages_ must outlive it.
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolbarImages_.get()));
  std::array<TBBUTTON, kToolbarButtons.size()> buttons{};
  for (std::size_t i = 0; i < kToolbarButtons.size(); ++i) {
    buttons[i].iBitmap = imageIndex(kToolbarButtons[i].picture);
    // handleMessage and onNotify subtract the base again to find the button.
    buttons[i].idCommand = kToolbarCommandBase + static_cast<int>(i);
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = BTNS_BUTTON;
    buttons[i].iString = reinterpret_cast<INT_PTR>(uiText(kToolbarButtons[i].label).c_str());
  }
  SendMessageA(toolbar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  // The pictures with their labels below need more than the toolbar's nominal 28 pixels.
  const auto buttonSize = static_cast<DWORD>(SendMessageA(toolbar, TB_GETBUTTONSIZE, 0, 0));
  // Measured after the buttons are in, as their labels decide it. A button height of 40 gives
  // max(28, 42) = 42; one of 24 gives max(28, 26) = 28.
  const int height = std::max<int>(layout::kToolbar.height, HIWORD(buttonSize) + 2);
  resize(toolbar, layout::kToolbar.width, height);
}

void MainWindow::createPopupMenu() {
  popupMenu_.reset(CreatePopupMenu());
  // An entry without a command becomes a separator.
  for (const MenuEntry& entry : popupMenuEntries(false)) {
    if (entry.command) {
      AppendMenuA(popupMenu_.get(), MF_STRING, static_cast<UINT_PTR>(menuCommandId(*entry.command)),
                  uiText(entry.text).c_str());
    } else {
      AppendMenuA(popupMenu_.get(), MF_SEPARATOR, 0, nullptr);
    }
  }
}

// OLE must already be initialised on this thread, or the registrations fail.
void MainWindow::enableFileDrop() {
  dropTarget_ = ComPtr<DropTarget>(
      new DropTarget([this](const DroppedFileList& files) { onFilesDropped(files); }));
  // Registered on the top-level window, so drops over any control reach it. A failure leaves
  // the window without drops and says nothing. The progress window, which covers the middle
  // of this one during a scan, takes drops for the same queue.
  RegisterDragDrop(window(), dropTarget_.get());
  RegisterDragDrop(progress_->window(), dropTarget_.get());
}

// The order of the questions matters: tooltips, the guard of the SHA256 column, then the list's
// marks, its texts and its clicks. Zero is the answer wherever nothing else is asked for.
LRESULT MainWindow::onNotify(const NMHDR& header) {
  if (header.code == TTN_GETDISPINFOA || header.code == TTN_GETDISPINFOW) {
    const auto command = static_cast<int>(header.idFrom);
    const int index = command - kToolbarCommandBase;
    // The tooltip's id is the command of the button under the pointer; an id outside the toolbar's
    // range gets no tip.
    if (index < 0 || index >= static_cast<int>(kToolbarButtons.size())) return 0;
    const Text& tip = uiText(kToolbarButtons[static_cast<std::size_t>(index)].tip);
    if (header.code == TTN_GETDISPINFOA) {
      // The answer is written into the sender's own structure, hence the cast from const.
      auto& info = const_cast<NMTTDISPINFOA&>(reinterpret_cast<const NMTTDISPINFOA&>(header));
      info.lpszText = const_cast<char*>(tip.c_str());
    } else {
      // A tooltip that speaks UTF-16 gets the tip converted from the ANSI code page; the text
      // must outlive this notification.
      static thread_local std::wstring wide;
      wide = systemTextToWide(tip);
      auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
      info.lpszText = wide.data();
    }
    return 0;
  }
  if (keepsSha256ColumnClosed(header)) return TRUE;
  if (header.idFrom == static_cast<UINT_PTR>(kResultListId)) {
    // The list exists before table_ and listMarks_ do, so a notification sent during
    // createControls can find them null. The marks are asked first because the verdict column's
    // index, kTableColumnCount, lies past the columns the table stores.
    if (listMarks_) {
      if (listMarks_->answerDisplayInfo(header)) return 0;
      if (const std::optional<LRESULT> drawn = listMarks_->customDraw(header)) return *drawn;
    }
    if (table_ && table_->answerDisplayInfo(header)) return 0;
    switch (header.code) {
      case LVN_COLUMNCLICK:
        onResultHeaderClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        return 0;
      case NM_RCLICK:
        onResultListRightClick();
        return 0;
      case NM_DBLCLK:
        onResultListDoubleClick();
        return 0;
      default:
        return 0;
    }
  }
  if (header.idFrom == static_cast<UINT_PTR>(kTabId) && header.code == TCN_SELCHANGE) {
    // TCN_SELCHANGE comes after the change, so this reads the new page.
    showPage(static_cast<int>(SendMessageA(control(kTabId), TCM_GETCURSEL, 0, 0)));
  }
  return 0;
}

// With no tab selected the index is -1, and both views are hidden.
void MainWindow::showPage(int page) {
  ShowWindow(control(kResultListId), page == 0 ? SW_SHOW : SW_HIDE);
  ShowWindow(control(kTextViewId), page == 1 ? SW_SHOW : SW_HIDE);
}

void MainWindow::showCentred() {
  const layout::Box frame = centredFrame();
  SetWindowPos(window(), nullptr, frame.left, frame.top, frame.width, frame.height, SWP_NOZORDER);
  ShowWindow(window(), SW_SHOW);
  // Paints at once instead of waiting until the message queue is empty.
  UpdateWindow(window());
}

// True means the message is used up and must not be dispatched again; IsDialogMessageA has then
// dispatched it itself.
bool MainWindow::preTranslate(MSG& message) {
  // Taken before IsDialogMessageA, which would turn Escape into an IDCANCEL command instead of
  // closing the window.
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
    if (message.hwnd == window() || IsChild(window(), message.hwnd)) {
      SendMessageA(window(), WM_CLOSE, 0, 0);
      return true;
    }
  }
  if (progress_->handleEscape(message)) return true;
  return IsDialogMessageA(window(), &message) != FALSE;
}

void MainWindow::runMessageLoop() {
  MSG message;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (preTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void MainWindow::onFilesDropped(const DroppedFileList& files) {
  // The usable files of a mixed drop are scanned even when others are reported below.
  if (files.paths.count() > 0) launcher_->startScanJob(files.paths);
  if (files.unusable.empty()) return;
  // The message is built now and copied into the posted work, which runs after `files` may be
  // gone.
  Text text = uiText(UiText::DroppedNamesUnusable);
  for (const Text& name : files.unusable) text += name + Text(kLineEnd);
  // After the drop has returned: a box inside it would hold the drag source until answered.
  postToUiThread([this, text] {
    showMessageBox(boxes_, text, BoxIcon::Error, uiText(UiText::TitleHint), BoxOwner::MainWindow);
  });
}

void MainWindow::onOpenFileButton() {
  const Text folder = desktopFolder();
  // A set filePicker_ stands in for the dialog. Either way an empty result starts no scan.
  const std::optional<Text> chosen =
      filePicker_ ? filePicker_(window(), folder) : askForOneFile(window(), folder, boxes_);
  if (chosen) launcher_->startScanJob(TextList({*chosen}));
}

void MainWindow::onToolbarButton(int index) {
  if (const std::optional<WindowCommand> command = toolbarCommand(index)) runCommand(*command);
}

// Positions stay as created; the three controls grow and shrink from their top left corners.
void MainWindow::onMainWindowResized(int clientWidth, int clientHeight) {
  const layout::Relayout sizes = layout::relayout(clientWidth, clientHeight);
  resize(control(kTabId), sizes.tabControl.width, sizes.tabControl.height);
  resize(control(kResultListId), sizes.resultList.width, sizes.resultList.height);
  resize(control(kTextViewId), sizes.textView.width, sizes.textView.height);
}

void MainWindow::onResultListRightClick() {
  // Where the pointer was when the click's message arrived, even if it has moved on since.
  const DWORD position = GetMessagePos();
  // Screen coordinates are signed 16-bit values and are negative on a monitor left of or above the
  // main one: 0xFF9C must be read as -100, not 65436.
  POINT at{static_cast<short>(LOWORD(position)) + layout::kPopupOffset,
           static_cast<short>(HIWORD(position)) + layout::kPopupOffset};
  // TPM_RETURNCMD makes the call return the chosen id, or 0 if the menu was dismissed, and no
  // WM_COMMAND is sent, so the command runs once, from here.
  const int command =
      menuChooser_
          ? menuChooser_(popupMenu_.get(), at)
          : static_cast<int>(TrackPopupMenu(
                popupMenu_.get(),
                TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x,
                at.y, 0, window(), nullptr));
  // The chosen command runs once the menu has closed.
  if (command != 0) runMenuCommand(command);
}

void MainWindow::onResultListDoubleClick() { runCommand(kDoubleClickCommand); }

void MainWindow::onResultHeaderClick(int column) {
  // The verdict column is no column of the table, so its click must not reach the sorter. `column`
  // is the index, which stays the same wherever the column stands on screen.
  if (column == ListViewMarks::kVerdictColumn && listMarks_->verdictColumnShown()) {
    fingerprintTools_->sortFailuresFirst();
    return;
  }
  sorter_->click(column);
}

void MainWindow::runMenuCommand(int command) {
  // An id that belongs to no command is ignored, which handleMessage relies on for its leftover
  // WM_COMMANDs.
  if (const std::optional<WindowCommand> known = windowCommandOfMenuId(command)) runCommand(*known);
}

// The one path for toolbar, menu and double click. The ports are built anew for each call, and
// their callbacks lead back to this window's own objects.
void MainWindow::runCommand(WindowCommand command) {
  CommandPorts ports{*table_, clipboard_, boxes_, [this] { onOpenFileButton(); },
                     [this] { showAboutWindow(); }};
  ports.copySelected = [this] { copier_->copySelected(); };
  ports.fingerprintCommand = [this](WindowCommand fingerprint) {
    fingerprintTools_->run(fingerprint);
  };
  runWindowCommand(command, ports);
  // The marks go with the rows they marked.
  if (command == WindowCommand::ClearList) fingerprintTools_->listCleared();
}

// The qualified name is needed: inside the class the plain one finds this method, which takes no
// argument.
void MainWindow::showAboutWindow() { tessvar::win32::showAboutWindow(window()); }

}  // namespace tessvar::win32
