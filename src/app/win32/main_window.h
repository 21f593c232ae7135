#pragma once
// MainWindow: the toolbar, the option check boxes, the result list and the text view on two
// tabs, the status bar; every handler of the program's working window.

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/common/clipboard.h"
#include "app/common/column_sorter.h"
#include "app/common/fingerprint_tools.h"
#include "app/common/selection_copier.h"
#include "app/common/settling_scan_view.h"
#include "app/common/window_commands.h"
#include "app/common/window_layout.h"
#include "app/win32/check_box_options.h"
#include "app/win32/control_ids.h"
#include "app/win32/label_sort_marker.h"
#include "app/win32/list_selection_hold.h"
#include "app/win32/list_view_marks.h"
#include "app/win32/list_view_table.h"
#include "app/win32/progress_window.h"
#include "app/win32/redraw_throttle.h"
#include "app/win32/scan_launcher.h"
#include "app/win32/win32_handles.h"
#include "app/win32/window_class.h"
#include "app/win32/window_fingerprint_shell.h"
#include "app/win32/window_scan_view.h"
#include "base/message_box.h"

namespace tessvar::win32 {

class DropTarget;
struct DroppedFileList;

class MainWindow final : public OwnedWindow {
 public:
  // Asks the user for one existing file, starting in `folder`; nothing when cancelled.
  using FilePicker = std::function<std::optional<Text>(HWND owner, const Text& folder)>;

  // The outer size of the frame when it opens.
  static constexpr int kOuterWidth = layout::kMainOuter.width;
  static constexpr int kOuterHeight = layout::kMainOuter.height;

  // Creates the window with every control in its initial state, accepting file drops, not
  // shown yet; scans reach `boxes` on their own threads. A window that cannot be created is a
  // platform fault. `boxes` and `clipboard` outlive the window. GUI thread.
  MainWindow(HINSTANCE instance, MessageBoxes& boxes, Clipboard& clipboard);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Shows the window at its outer size, centred on the screen. GUI thread.
  void showCentred();
  // Runs the message loop of the GUI thread until WM_QUIT; routes Esc and the tab key. GUI
  // thread.
  void runMessageLoop();
  // What the message loop does with one message before dispatching it: Esc closes the window
  // that has the focus, Tab moves between the controls; true when it was used. GUI thread.
  bool preTranslate(MSG& message);

  // The handlers. GUI thread.
  // A drop's files: the paths queued as one scan, the names without a usable path told in a
  // box after the drop. GUI thread.
  void onFilesDropped(const DroppedFileList& files);
  void onOpenFileButton();
  void onToolbarButton(int index);
  void onMainWindowResized(int clientWidth, int clientHeight);
  void onResultListRightClick();
  void onResultListDoubleClick();
  void onResultHeaderClick(int column);
  // Runs the command of a menu command number; other numbers do nothing.
  void runMenuCommand(int command);
  void runCommand(WindowCommand command);
  // Verifies the sum file at `path` as the menu's "校验文件…" does after its dialog.
  void verifySumFile(const Text& path) { fingerprintTools_->verifySumFile(path); }

  // Replaces what a close request does (exitProgram(0) at once): tests end no process. GUI
  // thread.
  void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
  // Replaces the open dialog. GUI thread.
  void setFilePicker(FilePicker picker) { filePicker_ = std::move(picker); }
  // Replaces the popup menu's wait for a choice: given the menu and the point, the chosen
  // command or 0. GUI thread.
  using MenuChooser = std::function<int(HMENU menu, POINT at)>;
  void setMenuChooser(MenuChooser chooser) { menuChooser_ = std::move(chooser); }
  // Replace the dialogs that choose a sum file to verify and one to save. GUI thread.
  void setSumFilePickers(WindowFingerprintShell::OpenPicker open,
                         WindowFingerprintShell::SavePicker save) {
    fingerprintShell_->setOpenPicker(std::move(open));
    fingerprintShell_->setSavePicker(std::move(save));
  }

  // The parts that tests and tools look at. GUI thread.
  HWND control(ControlId id) const { return GetDlgItem(window(), id); }
  HMENU popupMenu() const { return popupMenu_.get(); }
  ListViewTable& table() { return *table_; }
  ScanLauncher& launcher() { return *launcher_; }
  ProgressWindow& progressWindow() { return *progress_; }
  ScanView& scanView() { return *scanView_; }
  DropTarget& dropTarget() { return *dropTarget_.get(); }
  FingerprintTools& fingerprintTools() { return *fingerprintTools_; }
  ColumnSorter& sorter() { return *sorter_; }
  SelectionCopier& copier() { return *copier_; }

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  HWND createChild(const ChildControl& child) { return createChildControl(window(), child); }
  void createControls();
  void createToolbar();
  void createResultList();
  void createPopupMenu();
  void createFingerprintTools();
  // Shows what the scans' batches hold back: their rows and texts, the last bar steps.
  void settleScanWrites();
  void enableFileDrop();
  void showPage(int page);
  // The SHA256 column (its width) and menu item follow the SHA-256 box. GUI thread.
  void showSha256(bool shown);
  // True for a change of the list's header that would open the SHA256 column while its box is
  // off: the column is kept at no width then.
  bool keepsSha256ColumnClosed(const NMHDR& header) const;
  LRESULT onNotify(const NMHDR& header);
  void showAboutWindow();

  MessageBoxes& boxes_;
  Clipboard& clipboard_;
  OwnedIcon bigIcon_;
  OwnedIcon smallIcon_;
  OwnedImageList toolbarImages_;
  OwnedMenu popupMenu_;
  OwnedBrush white_;
  ComPtr<DropTarget> dropTarget_;
  std::unique_ptr<ProgressWindow> progress_;
  std::unique_ptr<ListViewTable> table_;
  std::unique_ptr<ListSelectionHold> selectionHold_;
  std::unique_ptr<CheckBoxOptions> options_;
  std::unique_ptr<LabelSortMarker> sortMarker_;
  // A large list sorts on a thread of its own and copies its selection in slices.
  std::unique_ptr<ColumnSorter> sorter_;
  std::unique_ptr<SelectionCopier> copier_;
  std::unique_ptr<WindowScanView> scanView_;
  // What scans write to: their bar steps and texts held until the queue settles a batch.
  std::unique_ptr<SettlingScanView> settlingView_;
  std::unique_ptr<ScanLauncher> launcher_;
  std::unique_ptr<RedrawThrottle> redrawThrottle_;
  std::unique_ptr<WindowFingerprintShell> fingerprintShell_;
  std::unique_ptr<FingerprintTools> fingerprintTools_;
  std::unique_ptr<ListViewMarks> listMarks_;
  std::function<void()> closeHandler_;
  FilePicker filePicker_;
  MenuChooser menuChooser_;
  bool sha256Shown_ = false;
};

}  // namespace tessvar::win32
