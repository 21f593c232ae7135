#pragma once
// MainWindow: the toolbar, the option check boxes, the result list and the text view on two
// tabs, the status bar; every handler of the program's working window.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QWidget>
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
#include "app/qt/check_box_options.h"
#include "app/qt/gui_bridge.h"
#include "app/qt/label_sort_marker.h"
#include "app/qt/paint_throttle.h"
#include "app/qt/plain_text_view.h"
#include "app/qt/progress_window.h"
#include "app/qt/qt_fingerprint_shell.h"
#include "app/qt/qt_result_table.h"
#include "app/qt/result_list_view.h"
#include "app/qt/scan_launcher.h"
#include "app/qt/status_bar.h"
#include "app/qt/tab_control.h"
#include "app/qt/window_scan_view.h"
#include "base/message_box.h"

namespace tessvar::qt {

class MainWindow final : public QWidget {
  Q_OBJECT

 public:
  // Asks the user for one existing file, starting in `folder`; nothing when cancelled.
  using FilePicker = std::function<std::optional<Text>(QWidget* owner, const QString& folder)>;

  // The window with every control in its initial state, accepting file drops; not shown yet.
  // `bridge` carries the scans' requests; `boxes` and `clipboard` serve the commands. All three
  // outlive the window. GUI thread.
  MainWindow(GuiBridge& bridge, MessageBoxes& boxes, Clipboard& clipboard);
  ~MainWindow() override;

  // Shows the window at its outer size of 1074 x 496, centred on the screen. GUI thread.
  void showCentred();

  // The handlers. GUI thread.
  // The paths of a drop, each whole (a name may hold any byte), queued as one scan. GUI thread.
  void onPathsDropped(TextList paths);
  void onOpenFileButton();
  void onToolbarButton(int index);
  void onMainWindowResized(int clientWidth, int clientHeight);
  void onResultListRightClick();
  void onResultListDoubleClick();
  void onResultHeaderClick(int column);
  // Carries out one of the window's commands. GUI thread.
  void runCommand(WindowCommand command);
  // Verifies the sum file at `sumFile` (any bytes), scanning the files it lists. GUI thread.
  void verifySumFile(const Text& sumFile);

  // Replaces what a close request does (exitProgram(0) at once): tests end no process. GUI
  // thread.
  void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
  // Replaces the open dialog. GUI thread.
  void setFilePicker(FilePicker picker) { filePicker_ = std::move(picker); }

  // The parts that tests and tools look at. GUI thread.
  QtResultTable& table() { return table_; }
  ResultListView& resultList() { return *resultList_; }
  ScanLauncher& launcher() { return *launcher_; }
  ProgressWindow& progressWindow() { return *progress_; }
  ScanView& scanView() { return *scanView_; }
  StatusBar& statusBar() { return *statusBar_; }
  PlainTextView& textView() { return *textView_; }
  TabControl& tabControl() { return *tabControl_; }
  QMenu& popupMenu() { return *popupMenu_; }
  QToolBar& toolbar() { return *toolbar_; }
  ColumnSorter& sorter() { return *sorter_; }
  const ScanOptions& options() const { return *options_; }
  SelectionCopier& copier() { return *copier_; }
  FingerprintTools& fingerprints() { return *fingerprints_; }
  QLineEdit& pastedHashField() { return *pastedHashField_; }

  // The initial size of the window's frame.
  static constexpr int kOuterWidth = layout::kMainOuter.width;
  static constexpr int kOuterHeight = layout::kMainOuter.height;

  // The folder the open dialog starts in: the user's desktop, else the home folder. Any
  // thread.
  static QString openDialogFolder();
  // The open dialog: one existing file, every file listed. GUI thread.
  static std::optional<Text> pickOneFile(QWidget* owner, const QString& folder);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createOptionControls();
  void createToolbar();
  void createTabs();
  void createPopupMenu();
  // The SHA256 column and menu item follow the SHA-256 box. GUI thread.
  void showSha256(bool shown);
  void enableFileDrop();
  void requestClose();

  GuiBridge& bridge_;
  MessageBoxes& boxes_;
  Clipboard& clipboard_;
  QtResultTable table_;

  QToolBar* toolbar_ = nullptr;
  QCheckBox* lowercaseBox_ = nullptr;
  QCheckBox* md5Box_ = nullptr;
  QCheckBox* sha1Box_ = nullptr;
  QCheckBox* sha256Box_ = nullptr;
  QLabel* hintLabel_ = nullptr;
  QLabel* pastedHashLabel_ = nullptr;
  QLineEdit* pastedHashField_ = nullptr;
  QLabel* sortMarkerLabel_ = nullptr;
  TabControl* tabControl_ = nullptr;
  ResultListView* resultList_ = nullptr;
  PlainTextView* textView_ = nullptr;
  StatusBar* statusBar_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QAction* sha256MenuItem_ = nullptr;  // in the menu only while the SHA-256 box is checked

  std::unique_ptr<ProgressWindow> progress_;
  std::unique_ptr<LabelSortMarker> sortMarker_;
  std::unique_ptr<CheckBoxOptions> options_;
  std::unique_ptr<WindowScanView> scanView_;
  // What scans write to: their bar steps and texts held until the queue settles a batch.
  std::unique_ptr<SettlingScanView> settlingView_;
  std::unique_ptr<ColumnSorter> sorter_;
  std::unique_ptr<SelectionCopier> copier_;
  std::unique_ptr<ScanLauncher> launcher_;
  std::unique_ptr<QtFingerprintShell> fingerprintShell_;
  std::unique_ptr<FingerprintTools> fingerprints_;
  PaintThrottle paintThrottle_;

  std::function<void()> closeHandler_;
  FilePicker filePicker_;
  std::unique_ptr<CommandPorts> commandPorts_;
};

}  // namespace tessvar::qt
