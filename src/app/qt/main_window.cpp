/*
 * Builds the main window and routes what the user does to the objects that do the work. The
 * constructor makes the controls first, then the options, views, launcher, sorter, copier and
 * fingerprint tools that refer to them, and last the event filters and drop handling, which walk
 * over the existing children. Toolbar, menu and double click end in runCommand, while dropped and
 * picked files become scan jobs of the launcher. Writes queued on the bridge are settled in
 * batches into the table and the scan view. Esc and the close box both end in closeHandler_.
 */
#include "app/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <algorithm>
#include <limits>

#include "app/common/window_commands.h"
#include "app/common/window_layout.h"
#include "app/qt/about_window.h"
#include "app/qt/control_names.h"
#include "app/qt/drawn_icons.h"
#include "app/qt/dropped_paths.h"
#include "app/qt/qtext.h"
#include "app/qt/raw_path.h"
#include "app/qt/window_placement.h"
#include "base/exit.h"

namespace tessvar::qt {
namespace {

QString nameOf(const char* name) { return QString::fromUtf8(name); }

// Room for a dozen digits at least, however narrow the window, and a margin at its right.
constexpr int kNarrowestField = 96;
constexpr int kFieldRightMargin = 8;

QRect rectOf(layout::Box box) { return QRect(box.left, box.top, box.width, box.height); }

// The start state is set before anything listens to the box, so whoever follows it later has to
// read isChecked() first, as CheckBoxOptions and createPopupMenu do. The parent owns the box.
QCheckBox* checkBox(QWidget* parent, const char* name, UiText text, QRect place, bool checked) {
  auto* box = new QCheckBox(uiQString(text), parent);
  box->setObjectName(nameOf(name));
  box->setGeometry(place);
  box->setChecked(checked);
  box->setFocusPolicy(Qt::StrongFocus);
  // The boxes are narrow: a tight gap between mark and text keeps their texts whole.
  box->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
  return box;
}

QLabel* plainLabel(QWidget* parent, const char* name, UiText text, QRect place) {
  auto* label = new QLabel(parent);
  label->setObjectName(nameOf(name));
  // Without this QLabel guesses the format and could render a text that looks like markup as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setText(uiQString(text));
  label->setGeometry(place);
  return label;
}

}  // namespace

MainWindow::MainWindow(GuiBridge& bridge, MessageBoxes& boxes, Clipboard& clipboard)
    : QWidget(nullptr, Qt::Window),
      bridge_(bridge),
      boxes_(boxes),
      clipboard_(clipboard),
      progress_(std::make_unique<ProgressWindow>()),
      closeHandler_([] { exitProgram(0); }),
      filePicker_(&MainWindow::pickOneFile) {
  setObjectName(nameOf(names::kMainWindow));
  setWindowTitle(uiQString(UiText::MainWindowTitle));
  setWindowIcon(QIcon(windowIconPicture()));
  setFont(chineseUiFont());  // every control's texts in the one 9 pt CJK font
  resize(kOuterWidth, kOuterHeight);
  // Incomplete at this point: copySelected and fingerprintCommand are filled in further down, once
  // the copier and the fingerprint tools exist.
  commandPorts_ = std::make_unique<CommandPorts>(CommandPorts{table_, clipboard_, boxes_,
                                                              [this] { onOpenFileButton(); },
                                                              [this] { showAboutWindow(this); }});

  createToolbar();
  createOptionControls();
  createTabs();
  statusBar_ = new StatusBar(
      QList<int>(layout::kStatusPartWidths.begin(), layout::kStatusPartWidths.end()), this);
  statusBar_->setObjectName(nameOf(names::kStatusBar));
  // Has to come after the option controls and the tabs, because it calls showSha256, which uses
  // the SHA-256 box and the result list.
  createPopupMenu();

  // From here on the helpers take references to the controls made above, so none of them can be
  // created earlier.
  sortMarker_ = std::make_unique<LabelSortMarker>(*sortMarkerLabel_);
  options_ = std::make_unique<CheckBoxOptions>(*md5Box_, *sha1Box_, *lowercaseBox_, sha256Box_);
  // The callback looks up launcher_ when it runs, not now. The launcher is created after this view
  // because it takes the settling view, which wraps this one.
  scanView_ = std::make_unique<WindowScanView>(*progress_, *statusBar_, *textView_, table_,
                                               [this] { launcher_->closeProgressRequested(); });
  settlingView_ = std::make_unique<SettlingScanView>(*scanView_);
  launcher_ = std::make_unique<ScanLauncher>(
      bridge,
      ScanPorts{table_, *settlingView_, *options_, boxes_,
                [this](const Text& text) { statusBar_->setPartText(1, toQString(text)); }},
      *progress_);
  // A batch of a scan's writes reaches the list as one insertion and one changed range, and
  // the labels and bars with their last values only.
  bridge.queue().setSettle([this] {
    table_.settle();
    settlingView_->settle();
  });
  sorter_ = std::make_unique<ColumnSorter>(bridge.queue(), table_, table_, *sortMarker_);
  copier_ = std::make_unique<SelectionCopier>(bridge.queue(), table_, table_, clipboard_, boxes_);
  commandPorts_->copySelected = [this] { copier_->copySelected(); };
  fingerprintShell_ = std::make_unique<QtFingerprintShell>(
      FingerprintControls{*this, table_, *resultList_, *statusBar_, *pastedHashField_, *md5Box_,
                          *sha1Box_, *sha256Box_, *launcher_});
  fingerprints_ = std::make_unique<FingerprintTools>(bridge.queue(), table_, clipboard_, boxes_,
                                                     *fingerprintShell_);
  // The marks belong to fingerprints_ and the model gets only their address, which the destructor
  // takes back.
  table_.model().setMarks(&fingerprints_->marks());
  commandPorts_->fingerprintCommand = [this](WindowCommand command) {
    fingerprints_->run(command);
  };
  connect(pastedHashField_, &QLineEdit::returnPressed, this,
          [this] { fingerprints_->comparePastedField(); });
  paintThrottle_.watch(*this);
  paintThrottle_.watch(*progress_);
  // Both windows are watched from the start, but the throttle is active only between the
  // launcher's scanStarted and allScansFinished signals.
  connect(launcher_.get(), &ScanLauncher::scanStarted, &paintThrottle_,
          [this] { paintThrottle_.setActive(true); });
  connect(launcher_.get(), &ScanLauncher::allScansFinished, &paintThrottle_,
          [this] { paintThrottle_.setActive(false); });

  // Esc anywhere in the window, whichever control has the focus, is the close box.
  installEventFilter(this);
  // A key press goes first to the control with the focus, which may consume it, so each child
  // needs the filter too. Children that are windows themselves, such as the popup menu, are left
  // out, so Esc there still closes just the menu. A control added after this loop would not be
  // covered.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->window() == this) child->installEventFilter(this);
  }

  // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
  // done by hand.
  onMainWindowResized(width(), height());
  enableFileDrop();
  // A second batch dropped on the progress window joins the queue of scans.
  new FileDropTaker(*progress_, [this](const TextList& paths) { onPathsDropped(paths); });
}

MainWindow::~MainWindow() {
  // The hook captures this window, while the bridge is only borrowed and can outlive it. Left in
  // place, it would call into destroyed members at the next batch.
  bridge_.queue().setSettle(nullptr);
  // The marks go before the list that draws them.
  table_.model().setMarks(nullptr);
}

void MainWindow::createToolbar() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(nameOf(names::kToolbar));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setIconSize(QSize(32, 32));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  int index = 0;
  for (const ToolbarButton& button : kToolbarButtons) {
    QAction* action =
        toolbar_->addAction(QIcon(toolbarPicture(button.picture)), uiQString(button.label));
    action->setToolTip(uiQString(button.tip));
    // The index is captured by value, as it changes with each pass. It is the button's position in
    // kToolbarButtons, which toolbarCommand turns into a command.
    connect(action, &QAction::triggered, this, [this, index] { onToolbarButton(index); });
    ++index;
  }
  // The style may need more height than the layout gives, so the larger of the two is used; later
  // resizes keep this height.
  toolbar_->setGeometry(layout::kToolbar.left, layout::kToolbar.top, layout::kToolbar.width,
                        std::max(layout::kToolbar.height, toolbar_->sizeHint().height()));
}

// A new window starts with MD5 and SHA-1 ticked, and with lowercase and SHA-256 unticked.
void MainWindow::createOptionControls() {
  lowercaseBox_ = checkBox(this, names::kCheckLowercase, UiText::CheckLowercase,
                           rectOf(layout::kCheckLowercase), false);
  md5Box_ = checkBox(this, names::kCheckMd5, UiText::CheckMd5, rectOf(layout::kCheckMd5), true);
  sha1Box_ = checkBox(this, names::kCheckSha1, UiText::CheckSha1, rectOf(layout::kCheckSha1), true);
  sha256Box_ =
      checkBox(this, names::kCheckSha256, UiText::CheckSha256, rectOf(layout::kCheckSha256), false);
  hintLabel_ = plainLabel(this, names::kHintLabel, UiText::HintLabel, rectOf(layout::kHintLabel));
  pastedHashLabel_ = plainLabel(this, names::kPastedHashLabel, UiText::FieldPastedHash,
                                rectOf(layout::kPastedHashLabel));
  pastedHashField_ = new QLineEdit(this);
  pastedHashField_->setObjectName(nameOf(names::kPastedHashField));
  pastedHashField_->setGeometry(rectOf(layout::kPastedHashField));
  // A paste is compared whole, as the clipboard command compares it; the default limit of
  // 32,767 characters would cut a long one silently.
  pastedHashField_->setMaxLength(std::numeric_limits<int>::max());
  pastedHashLabel_->setBuddy(pastedHashField_);
  sortMarkerLabel_ = plainLabel(this, names::kSortMarkerLabel, UiText::SortMarkerInitial,
                                rectOf(layout::kSortMarkerLabel));
  sortMarkerLabel_->hide();
}

void MainWindow::createTabs() {
  tabControl_ = new TabControl(this);
  tabControl_->setObjectName(nameOf(names::kTabControl));
  tabControl_->setGeometry(rectOf(layout::kTabControl));
  QWidget* listPage = tabControl_->addPage(uiQString(UiText::TabList));
  QWidget* textPage = tabControl_->addPage(uiQString(UiText::TabText));

  resultList_ = new ResultListView(table_.model(), listPage);
  resultList_->setObjectName(nameOf(names::kResultList));
  resultList_->setGeometry(rectOf(layout::kResultListOnPage));
  // Qt keeps the selection in the view rather than in the model, so the table can be given it only
  // once the view is built.
  table_.attachSelection(resultList_->selectionModel());
  connect(resultList_, &ResultListView::doubleClickedAnywhere, this,
          &MainWindow::onResultListDoubleClick);
  connect(resultList_, &ResultListView::headerClicked, this, &MainWindow::onResultHeaderClick);
  connect(resultList_, &QWidget::customContextMenuRequested, this,
          &MainWindow::onResultListRightClick);

  textView_ = new PlainTextView(textPage);
  textView_->setObjectName(nameOf(names::kTextView));
  textView_->setGeometry(rectOf(layout::kTextViewOnPage));
  textView_->setFont(chineseUiFont());
  useListColours(*textView_);
  tabControl_->setCurrentIndex(0);
}

void MainWindow::createPopupMenu() {
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(nameOf(names::kPopupMenu));
  // Asks for the full menu, including the SHA-256 entry. showSha256 then takes that entry out or
  // puts it back, so the menu is never rebuilt.
  for (const MenuEntry& entry : popupMenuEntries(true)) {
    // An entry without a command stands for a separator.
    if (!entry.command) {
      popupMenu_->addSeparator();
      continue;
    }
    QAction* action = popupMenu_->addAction(uiQString(entry.text));
    connect(action, &QAction::triggered, this,
            [this, command = *entry.command] { runCommand(command); });
    // The list must contain this command: the action is used below without a null check.
    if (*entry.command == WindowCommand::CopySha256) sha256MenuItem_ = action;
  }
  // Kept by the window while it is out of the menu.
  sha256MenuItem_->setParent(this);
  // toggled fires only on a change, so the state at start is applied here. With the box unticked,
  // this removes the entry just added.
  showSha256(sha256Box_->isChecked());
  connect(sha256Box_, &QCheckBox::toggled, this, &MainWindow::showSha256);
}

// Safe to call twice with the same value: the menu is changed only when the entry's presence
// differs from `shown`.
void MainWindow::showSha256(bool shown) {
  resultList_->showSha256Column(shown);
  const bool inMenu = popupMenu_->actions().contains(sha256MenuItem_);
  if (shown && !inMenu) {
    // The entry goes in front of the action now at that position. Should the menu be shorter,
    // value() gives null and insertAction appends the entry at the end.
    popupMenu_->insertAction(popupMenu_->actions().value(kSha256MenuPosition), sha256MenuItem_);
  } else if (!shown && inMenu) {
    popupMenu_->removeAction(sha256MenuItem_);
  }
}

void MainWindow::enableFileDrop() {
  // Drops over any control reach the window: Qt hands a drag to the nearest widget that
  // accepts drops, so the window alone accepts them.
  setAcceptDrops(true);
  // Text controls accept drops by default and would take the drag before the window sees it. Only
  // children that exist now are covered, so this runs after all controls are made.
  for (QWidget* child : findChildren<QWidget*>()) child->setAcceptDrops(false);
}

void MainWindow::showCentred() {
  // The size of the frame is known only once the window is shown, so the outer size and the
  // position are set afterwards.
  show();
  resizeToOuterSize(*this, QSize(kOuterWidth, kOuterHeight));
  moveToScreenCentre(*this);
  activateWindow();
}

// The common way in for drops on either window and for files named on the command line.
void MainWindow::onPathsDropped(TextList paths) { launcher_->startScanJob(std::move(paths)); }

QString MainWindow::openDialogFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // writableLocation can return a folder that does not exist, hence the check before falling back
  // to the home folder.
  if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop;
  return QDir::homePath();
}

// The default filePicker_. Empty when the dialog is cancelled, and also when rawPathFor finds no
// path for the chosen name; in that case the user is told in a box first.
std::optional<Text> MainWindow::pickOneFile(QWidget* owner, const QString& folder) {
  QFileDialog dialog(owner, uiQString(UiText::OpenDialogTitle), folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  // Qt gives the name as text; the scan needs the bytes on disk.
  if (std::optional<Text> path = rawPathFor(chosen.front())) return path;
  QMessageBox::critical(owner, uiQString(UiText::TitleHint),
                        uiQString(UiText::ChosenNameUnknown) + chosen.front());
  return std::nullopt;
}

void MainWindow::onOpenFileButton() {
  // The desktop every time, whatever folder the user went to last.
  const std::optional<Text> chosen = filePicker_(this, openDialogFolder());
  if (chosen) launcher_->startScanJob(TextList({*chosen}));
}

void MainWindow::onToolbarButton(int index) {
  // An index without a command is ignored.
  if (const std::optional<WindowCommand> command = toolbarCommand(index)) runCommand(*command);
}

void MainWindow::runCommand(WindowCommand command) {
  // The command runs first, so when the marks are dropped below, the rows they belonged to have
  // already been dealt with.
  runWindowCommand(command, *commandPorts_);
  // The marks belong to the rows: they go with them.
  if (command == WindowCommand::ClearList) {
    fingerprints_->listCleared();
    fingerprintShell_->marksChanged();
  }
}

void MainWindow::verifySumFile(const Text& sumFile) { fingerprints_->verifySumFile(sumFile); }

// Runs once from the constructor and then at every resize event. Most controls change only in size
// and keep the position they were created with; the status bar is also moved.
void MainWindow::onMainWindowResized(int clientWidth, int clientHeight) {
  const layout::Relayout sizes = layout::relayout(clientWidth, clientHeight);
  tabControl_->resize(sizes.tabControl.width, sizes.tabControl.height);
  resultList_->resize(sizes.resultList.width, sizes.resultList.height);
  textView_->resize(sizes.textView.width, sizes.textView.height);
  toolbar_->resize(sizes.barWidth, toolbar_->height());
  // The field gives up width to a narrow window rather than run past its edge.
  const int fieldRoom = clientWidth - layout::kPastedHashField.left - kFieldRightMargin;
  // Room for 50 pixels still gives 96, and a wide window gives no more than the layout's width.
  // std::clamp requires its lower bound not to exceed the upper, so the layout's width must stay
  // at 96 or more.
  pastedHashField_->resize(std::clamp(fieldRoom, kNarrowestField, layout::kPastedHashField.width),
                           layout::kPastedHashField.height);
  statusBar_->setGeometry(rectOf(sizes.statusBar));
}

void MainWindow::onResultListRightClick() {
  // popup() returns at once; the chosen entry arrives later through its action's triggered signal.
  popupMenu_->popup(QCursor::pos() + QPoint(layout::kPopupOffset, layout::kPopupOffset));
}

void MainWindow::onResultListDoubleClick() { runCommand(kDoubleClickCommand); }

void MainWindow::onResultHeaderClick(int column) {
  // The verdict column is sorted by the fingerprint tools and does not reach the sorter, so a
  // click on it leaves the sorter's marker to them.
  if (column == ResultModel::kVerdictColumn) {
    fingerprints_->sortFailuresFirst();
    return;
  }
  sorter_->click(column);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  onMainWindowResized(width(), height());
}

void MainWindow::requestClose() { closeHandler_(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    requestClose();
    // The key is consumed, so the control with the focus never gets Esc, even if the close handler
    // returns.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The process ends here; the window is never closed in the ordinary way.
  event->ignore();
  requestClose();
}

// Qt sends moves and the drop only to a widget that accepted the enter event, so the same test is
// made at each stage.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) { acceptFilesAsCopy(*event); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) { acceptFilesAsCopy(*event); }

void MainWindow::dropEvent(QDropEvent* event) {
  // An accepted event is known to have MIME data, so the pointer can be dereferenced here.
  if (acceptFilesAsCopy(*event)) onPathsDropped(droppedPaths(*event->mimeData()));
}

}  // namespace tessvar::qt
