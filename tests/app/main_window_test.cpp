// The main window's controls, layout, toolbar, popup menu and the commands they run.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/qt/about_window.h"
#include "app/qt/control_names.h"
#include "app/qt/qtext.h"
#include "base/ui_text.h"
#include "formats/row_layouts.h"
#include "qt_test_support.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

using qt::uiQString;
namespace names = qt::names;

QString nameOf(const char* name) { return QString::fromUtf8(name); }

// The tests drive the window built by the base fixture and read results back through the table,
// the clipboard, the recorded message boxes and the count of close requests. The helpers here find
// controls by object name and put rows into the table without a scan.
class MainWindowControlsTest : public MainWindowTest {
 protected:
  // Looks a child up by type and object name together, so a control of the wrong class counts as
  // missing. The check is an EXPECT because an ASSERT cannot stand in a function that returns a
  // value; on a miss the caller gets null, and a caller that dereferences it at once crashes after
  // the failure is reported.
  template <typename T>
  T* control(const char* name) {
    T* found = window->findChild<T*>(nameOf(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Fills three rows a, b, c directly, as a finished scan leaves them.
  void fillRows() {
    // The starting order b, a, c matches neither sort direction, so a sort either way has to move
    // rows. Row 1 is a.txt, which is what the menu and double-click tests expect to copy.
    const char* names[] = {"b.txt", "a.txt", "c.txt"};
    for (int row = 0; row < 3; ++row) {
      // Appending returns the new row's key, and the cells are written by that key rather than by
      // position. Columns 3, 4, 5 and 7 are not set here.
      const RowKey key = window->table().appendKeyedRow().key;
      window->table().setKeyedCellText(key, 0, names[row]);
      window->table().setKeyedCellText(key, 1, std::string("MD5-") + names[row]);
      window->table().setKeyedCellText(key, 2, std::string("SHA1-") + names[row]);
      window->table().setKeyedCellText(key, 6, std::string("/d/") + names[row]);
    }
  }
  std::string clipboardText() const { return qt::toText(QGuiApplication::clipboard()->text()); }
};

TEST_F(MainWindowControlsTest, ControlsHaveTheirNamesPlacesTextsAndInitialState) {
  struct Expected {
    const char* name;
    QRect place;
    UiText text;
    bool checked;
  };
  const Expected checkBoxes[] = {
      {names::kCheckLowercase, QRect(176, 7, 96, 24), UiText::CheckLowercase, false},
      {names::kCheckMd5, QRect(292, 7, 64, 24), UiText::CheckMd5, true},
      {names::kCheckSha1, QRect(376, 7, 72, 24), UiText::CheckSha1, true},
      {names::kCheckSha256, QRect(468, 7, 88, 24), UiText::CheckSha256, false},
  };
  for (const Expected& expected : checkBoxes) {
    // The null check that follows is an ASSERT because the next lines dereference the pointer.
    auto* box = control<QCheckBox>(expected.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), expected.place) << expected.name;
    EXPECT_EQ(box->text(), uiQString(expected.text));
    EXPECT_EQ(box->isChecked(), expected.checked) << expected.name;
    EXPECT_TRUE(box->isVisible());
    // The policy is a set of bits, so this asks whether Tab can reach the box, whatever other ways
    // of taking focus it also has.
    EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
  }

  auto* hint = control<QLabel>(names::kHintLabel);
  EXPECT_EQ(hint->geometry(), QRect(176, 28, 352, 24));
  EXPECT_EQ(hint->text(), uiQString(UiText::HintLabel));
  EXPECT_TRUE(hint->isVisible());

  // The sort marker: there, never shown.
  auto* marker = control<QLabel>(names::kSortMarkerLabel);
  EXPECT_EQ(marker->geometry(), QRect(912, 16, 64, 24));
  EXPECT_EQ(marker->text(), uiQString(UiText::SortMarkerInitial));
  EXPECT_FALSE(marker->isVisible());

  EXPECT_EQ(control<QToolBar>(names::kToolbar)->pos(), QPoint(0, 0));
  EXPECT_EQ(control<QWidget>(names::kTabControl)->pos(), QPoint(8, 64));
  EXPECT_EQ(window->tabControl().tabBar()->tabText(0), uiQString(UiText::TabList));
  EXPECT_EQ(window->tabControl().tabBar()->tabText(1), uiQString(UiText::TabText));
  EXPECT_EQ(window->tabControl().currentIndex(), 0);

  // The list and the text view sit at 11, 32 of their pages, which cover the tab control.
  auto* list = control<QWidget>(names::kResultList);
  // The list's own geometry is relative to the page that holds it, so the position is translated
  // into the tab control's coordinates before comparing.
  EXPECT_EQ(list->mapTo(&window->tabControl(), QPoint(0, 0)), QPoint(11, 32));
  EXPECT_EQ(window->table().rowCount(), 0);
  auto* text = control<qt::PlainTextView>(names::kTextView);
  EXPECT_EQ(text->mapTo(&window->tabControl(), QPoint(0, 0)), QPoint(11, 32));
  EXPECT_TRUE(text->text().isEmpty());

  EXPECT_EQ(window->statusBar().part(0)->width(), 600);
  EXPECT_EQ(window->statusBar().part(1)->width(), 1280);
  EXPECT_TRUE(window->statusBar().partText(0).isEmpty());
  EXPECT_TRUE(window->statusBar().partText(1).isEmpty());
  // A QLabel left to detect its format may render text that looks like markup. Plain text shows
  // status messages, file names included, character for character.
  EXPECT_EQ(window->statusBar().part(0)->textFormat(), Qt::PlainText);

  EXPECT_TRUE(window->findChildren<QMenuBar*>().isEmpty());
  EXPECT_FALSE(window->popupMenu().isVisible());
}

TEST_F(MainWindowControlsTest, ResultListHasTheSevenColumnsAndItsSettings) {
  qt::ResultListView& list = window->resultList();
  const UiText headers[] = {UiText::ColumnName, UiText::ColumnMd5,      UiText::ColumnSha1,
                            UiText::ColumnSize, UiText::ColumnModified, UiText::ColumnVersion,
                            UiText::ColumnPath};
  const int widths[] = {120, 210, 260, 80, 125, 80, 180};
  // The SHA256 column's logical place is after the seven; it is hidden while its box is off.
  ASSERT_EQ(list.model()->columnCount(), 8);
  // The loop stops before column 7 because a hidden column reports a width of 0; its width is
  // checked in the SHA-256 test once the column shows.
  for (int column = 0; column < 7; ++column) {
    EXPECT_EQ(list.model()->headerData(column, Qt::Horizontal).toString(),
              uiQString(headers[column]));
    EXPECT_EQ(list.columnWidth(column), widths[column]);
    EXPECT_FALSE(list.isColumnHidden(column));
  }
  EXPECT_TRUE(list.isColumnHidden(7));
  EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(list.showGrid());
  EXPECT_TRUE(list.horizontalHeader()->sectionsClickable());
  // The user cannot drag columns, yet visual and logical order may still differ: the SHA256 column
  // has logical index 7 and is shown fourth.
  EXPECT_FALSE(list.horizontalHeader()->sectionsMovable());
  EXPECT_EQ(list.font().pointSize(), 9);
}

TEST_F(MainWindowControlsTest, DigestsFitTheirColumnsAtTheStartWidths) {
  // The list's font must keep a whole digest inside its column, as 宋体 does on Windows, not
  // cut it with "…". A cell's text stands between the style's margins on both sides.
  qt::ResultListView& list = window->resultList();
  QStyleOptionViewItem option;
  option.initFrom(&list);
  // Qt's common item drawing leaves the focus frame margin plus one pixel on each side of the
  // text, hence the doubling. A style with a margin of 2 would give 2 * (2 + 1) = 6 pixels.
  const int margins =
      2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &list) + 1);
  const QFontMetrics metrics(list.font());
  struct Case {
    int column;
    const char* digest;
  };
  // Upper and lower case are both measured because letter widths can differ between them in a
  // proportional font. The runs of D are a harder case than a mixed digest, as D is usually a wide
  // letter.
  const Case cases[] = {
      {1, "900150983CD24FB0D6963F7D28E17F72"},
      {1, "900150983cd24fb0d6963f7d28e17f72"},
      {1, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD"},
      {2, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {2, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {2, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD"},
  };
  for (const Case& c : cases) {
    // Text width and margins together must not exceed the column, or the view would elide the end
    // of the digest.
    EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(c.digest)) + margins,
              list.columnWidth(c.column))
        << c.digest << " in " << QFontInfo(list.font()).family().toStdString();
  }
}

// The SHA-256 box brings its column (wide enough for its 64 digits) and its menu item right
// after "复制SHA1", and takes both away again, leaving the menu as it was.
TEST_F(MainWindowControlsTest, Sha256BoxShowsItsColumnAndMenuItemOnlyWhileChecked) {
  fillRows();
  const std::string digest(64, 'E');
  // The cell is filled while its column is still hidden. Hiding affects the view and not the
  // stored text, so the copy command further down can return this digest.
  window->table().setCellText(1, 7, digest);
  selectRows({1});
  qt::ResultListView& list = window->resultList();
  auto* box = control<QCheckBox>(names::kCheckSha256);
  // Every action is listed, separators too, so comparing two of these lists checks the number and
  // the places of the separators as well as the labels.
  const auto menuTexts = [this] {
    QStringList texts;
    for (QAction* action : window->popupMenu().actions()) texts << action->text();
    return texts;
  };
  // Taken before the first click, as the baseline for both later comparisons: with one item
  // inserted, and restored exactly.
  const QStringList today = menuTexts();
  // The twelve items, then the fingerprint section's seven.
  ASSERT_EQ(today.size(), 19);

  box->click();
  EXPECT_FALSE(list.isColumnHidden(7));
  EXPECT_EQ(list.model()->headerData(7, Qt::Horizontal).toString(),
            uiQString(UiText::ColumnSha256));
  // The model keeps SHA256 at logical index 7 and the header shows it at visual index 3. The
  // visual order becomes 0, 1, 2, 7, 3 and so on, which is why place 4 now holds the size column.
  // Code that reads cells must go on using logical indexes.
  EXPECT_EQ(list.horizontalHeader()->visualIndex(7), 3) << "shown right after SHA1";
  EXPECT_EQ(list.horizontalHeader()->logicalIndex(4), columnIndex(ResultColumn::Size));
  QStyleOptionViewItem option;
  option.initFrom(&list);
  const int margins =
      2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &list) + 1);
  const QFontMetrics metrics(list.font());
  // Which hex digit is widest depends on the font, so several candidates are tried, each as a full
  // run of 64.
  for (const char digit : {'D', '0', 'd', 'f', 'B'}) {
    EXPECT_LE(metrics.horizontalAdvance(QString(64, QChar::fromLatin1(digit))) + margins,
              list.columnWidth(7))
        << digit;
  }
  QStringList withSha256 = today;
  // The expected menu is derived from the old one: the SHA1 item stands at index 3, so the new
  // item goes in at 4 and everything below moves down by one.
  withSha256.insert(today.indexOf(uiQString(UiText::MenuCopySha1)) + 1,
                    uiQString(UiText::MenuCopySha256));
  EXPECT_EQ(menuTexts(), withSha256);
  // Looked up after the click because the item at this index is a different one while the box is
  // off. The index agrees with the insertion point computed above.
  QAction* copy = window->popupMenu().actions().at(4);
  QGuiApplication::clipboard()->clear();
  copy->trigger();
  EXPECT_EQ(clipboardText(), digest);

  // Switching off has to undo the column, the menu item and the option together. The third click
  // then shows that the box can be turned on again after that.
  box->click();
  EXPECT_TRUE(list.isColumnHidden(7));
  EXPECT_EQ(menuTexts(), today);
  EXPECT_FALSE(window->options().sha256Wanted());
  box->click();
  EXPECT_TRUE(window->options().sha256Wanted());
}

TEST_F(MainWindowControlsTest, WindowFrameHasTitleIconAndBoxes) {
  EXPECT_EQ(window->windowTitle(), uiQString(UiText::MainWindowTitle));
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindowControlsTest, OpensAtItsOuterSizeCentredOnTheScreen) {
  window->showCentred();
  // The frame geometry includes the title bar and borders, so the constants are compared with the
  // outer size and not the client area.
  EXPECT_EQ(window->frameGeometry().size(),
            QSize(qt::MainWindow::kOuterWidth, qt::MainWindow::kOuterHeight));
  const QRect screen = window->screen()->availableGeometry();
  // One pixel of difference is allowed because odd spare space cannot be split evenly: 201 spare
  // pixels leave 100 on one side and 101 on the other.
  EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(window->frameGeometry().center().y() - screen.center().y()), 1);
}

TEST_F(MainWindowControlsTest, ResizeLaysOutByTheFormulas) {
  struct Case {
    QSize client;
    QSize tab;
    QSize list;
  };
  // The tab control is the client size less 15 by 100, and the list is the tab control less 23 by
  // 50. For 1200 by 600 that gives 1185 by 500, then 1162 by 450. The second case shrinks the
  // window again, so sizes must come from the current client area and not build on the previous
  // layout.
  const Case cases[] = {
      {QSize(1200, 600), QSize(1185, 500), QSize(1162, 450)},
      {QSize(800, 400), QSize(785, 300), QSize(762, 250)},
  };
  for (const Case& c : cases) {
    window->resize(c.client);
    EXPECT_EQ(window->tabControl().size(), c.tab);
    EXPECT_EQ(window->resultList().size(), c.list);
    EXPECT_EQ(window->textView().size(), c.list);
    EXPECT_EQ(window->tabControl().pos(), QPoint(8, 64));
    EXPECT_EQ(window->toolbar().width(), c.client.width());
    // The status bar takes the full width and the bottom 20 pixels.
    EXPECT_EQ(window->statusBar().geometry(),
              QRect(0, c.client.height() - 20, c.client.width(), 20));
  }
}

TEST_F(MainWindowControlsTest, DropsOverAnyControlReachTheWindow) {
  EXPECT_TRUE(window->acceptDrops());
  // Qt offers a drag to the innermost widget under the pointer that accepts drops. A child with
  // the flag set, such as a text view or its viewport, would take the drop before the window saw
  // it. The search is recursive, so nested viewports are covered too.
  for (QWidget* child : window->findChildren<QWidget*>()) {
    EXPECT_FALSE(child->acceptDrops()) << child->metaObject()->className();
  }
}

TEST_F(MainWindowControlsTest, ToolbarHasFourLabelledButtonsWithTips) {
  const QList<QAction*> actions = window->toolbar().actions();
  ASSERT_EQ(actions.size(), 4);
  const UiText labels[] = {UiText::ButtonOpen, UiText::ButtonCopy, UiText::ButtonSave,
                           UiText::ButtonAbout};
  const UiText tips[] = {UiText::TipOpen, UiText::TipCopy, UiText::TipSave, UiText::TipAbout};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(actions[i]->text(), uiQString(labels[i]));
    EXPECT_EQ(actions[i]->toolTip(), uiQString(tips[i]));
    // Asking for value(0) yields an invalid size when the icon is empty, so a missing picture
    // fails the comparison instead of indexing past the end of the list.
    EXPECT_EQ(actions[i]->icon().availableSizes().value(0), QSize(32, 32));
  }
  EXPECT_EQ(window->toolbar().iconSize(), QSize(32, 32));
}

TEST_F(MainWindowControlsTest, OpenButtonStartsInTheDesktopFolderAndCancelChangesNothing) {
  std::vector<QString> folders;
  // The picker stands in for the modal dialog and records the folder it is given. Returning
  // nullopt is how a cancelled dialog is reported.
  window->setFilePicker([&](QWidget*, const QString& folder) -> std::optional<Text> {
    folders.push_back(folder);
    return std::nullopt;
  });
  window->toolbar().actions()[0]->trigger();
  window->toolbar().actions()[0]->trigger();
  // Must be an ASSERT, since both entries are read next. The second run shows that the first one
  // did not change the start folder.
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], qt::MainWindow::openDialogFolder());
  EXPECT_EQ(folders[1], folders[0]);
  EXPECT_TRUE(window->launcher().idle());
  EXPECT_FALSE(window->progressWindow().isVisible());
  EXPECT_EQ(window->table().rowCount(), 0);
}

TEST_F(MainWindowControlsTest, OpenButtonScansTheChosenFile) {
  TempDir dir;
  const std::string file = dir.writeFile("picked.txt", "abc");
  window->setFilePicker([&](QWidget*, const QString&) -> std::optional<Text> { return file; });
  window->toolbar().actions()[0]->trigger();
  // The trigger starts the scan, and the rows are read only once the launcher is idle.
  ASSERT_TRUE(waitFor([this] { return window->launcher().idle(); }));
  ASSERT_EQ(window->table().rowCount(), 1);
  EXPECT_EQ(window->table().cellText(0, 6), file);
}

TEST_F(MainWindowControlsTest, TheRealOpenDialogAsksForOneExistingFile) {
  QString title;
  bool oneExistingFile = false;
  QString folder;
  // The call to pickOneFile blocks in the dialog's own event loop, so the inspection has to be
  // queued beforehand and runs inside that loop. The values are copied out before the reject,
  // because the dialog may be gone once the call returns.
  QTimer::singleShot(0, [&] {
    waitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    title = dialog->windowTitle();
    oneExistingFile = dialog->fileMode() == QFileDialog::ExistingFile;
    folder = dialog->directory().absolutePath();
    dialog->reject();
  });
  EXPECT_EQ(qt::MainWindow::pickOneFile(window.get(), QDir::tempPath()), std::nullopt);
  EXPECT_EQ(title, uiQString(UiText::OpenDialogTitle));
  EXPECT_TRUE(oneExistingFile);
  // Both sides go through absolutePath, so a difference in spelling, such as a trailing slash,
  // does not matter.
  EXPECT_EQ(folder, QDir(QDir::tempPath()).absolutePath());
}

TEST_F(MainWindowControlsTest, SaveAndAboutButtonsRunTheirCommands) {
  // Nothing selected: the save says there is no data and writes nothing.
  window->toolbar().actions()[2]->trigger();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, uiText(UiText::NoData));

  bool aboutShown = false;
  // Queued before the trigger for the same reason as with the file dialog: the about window is
  // modal, and the trigger returns only after it closes.
  QTimer::singleShot(0, [&] {
    waitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
    if (auto* about = qobject_cast<qt::AboutWindow*>(QApplication::activeModalWidget())) {
      aboutShown = true;
      // Esc is sent to the about window itself. In the main window the same key asks to close the
      // program, so the request count below must stay at 0.
      QTest::keyClick(about, Qt::Key_Escape);
    }
  });
  window->toolbar().actions()[3]->trigger();
  EXPECT_TRUE(aboutShown);
  // Esc in the about window closes it alone.
  EXPECT_EQ(closeRequests, 0);
}

TEST_F(MainWindowControlsTest, CopyButtonAndDoubleClickCopySelectedRowsThroughTheClipboard) {
  fillRows();
  // The rows are selected in reverse, while the expected text has row 0 before row 2: the copy
  // follows the order of the list and not the order of selection.
  selectRows({2, 0});
  const Text expected = formatRowOneLine(window->table(), 0) + formatRowOneLine(window->table(), 2);
  window->toolbar().actions()[1]->trigger();
  EXPECT_EQ(clipboardText(), expected);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, uiText(UiText::TitleCopied));
  EXPECT_EQ(boxes.boxes[0].owner, BoxOwner::MainWindow);

  // Cleared so that text left from the toolbar copy cannot satisfy the last check. Row 0 is
  // selected first, so a double click that copied the old selection would give b.txt instead of
  // a.txt.
  QGuiApplication::clipboard()->clear();
  selectRows({0});
  const QPoint onRow1 =
      window->resultList().visualRect(window->table().model().index(1, 0)).center();
  QTest::mouseClick(window->resultList().viewport(), Qt::LeftButton, Qt::NoModifier, onRow1);
  QTest::mouseDClick(window->resultList().viewport(), Qt::LeftButton, Qt::NoModifier, onRow1);
  // The click selected the row under the pointer alone.
  EXPECT_EQ(clipboardText(), formatRowOneLine(window->table(), 1));
}

TEST_F(MainWindowControlsTest, DoubleClickOnEmptyListShowsTheSelfClosingBox) {
  QTest::mouseDClick(window->resultList().viewport(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(50, 50));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The timed flag marks the box that closes by itself, unlike one that waits for the user.
  EXPECT_TRUE(boxes.boxes[0].timed);
  EXPECT_EQ(boxes.boxes[0].text, uiText(UiText::NoRowSelected));
}

TEST_F(MainWindowControlsTest, PopupMenuKeepsItsTwelvePositionsAndAddsTheFingerprintSection) {
  fillRows();
  selectRows({1});
  struct Item {
    UiText text;  // UiText::Count for a separator
    // An empty function means the item is only inspected and not triggered. That matters for the
    // about item, whose modal window would hold the test until something closed it.
    std::function<void()> check;
  };
  const QList<QAction*> actions = window->popupMenu().actions();
  // The order is significant, because the checks run as the loop goes down the menu. The copy and
  // save items need row 1 selected, and the clear item then empties the table, so no item
  // triggered after it may depend on rows.
  const std::vector<Item> items = {
      {UiText::MenuCopySelected,
       [&] { EXPECT_EQ(clipboardText(), formatRowOneLine(window->table(), 1)); }},
      {UiText::Count, {}},
      {UiText::MenuCopyMd5, [&] { EXPECT_EQ(clipboardText(), "MD5-a.txt"); }},
      {UiText::MenuCopySha1, [&] { EXPECT_EQ(clipboardText(), "SHA1-a.txt"); }},
      {UiText::Count, {}},
      {UiText::MenuCopyRow,
       [&] { EXPECT_EQ(clipboardText(), formatRowLines(window->table(), 1)); }},
      {UiText::MenuCopyRule,
       [&] { EXPECT_EQ(clipboardText(), formatRuleLine(window->table(), 1)); }},
      {UiText::MenuSaveToFile,
       [&] { EXPECT_EQ(boxes.boxes.back().text.rfind(uiText(UiText::LogSavedPrefix), 0), 0u); }},
      {UiText::Count, {}},
      {UiText::MenuClearList, [&] { EXPECT_EQ(window->table().rowCount(), 0); }},
      {UiText::Count, {}},
      {UiText::MenuAbout, {}},
      // The fingerprint commands follow in a section of their own (tried in their own tests).
      {UiText::Count, {}},
      {UiText::MenuComparePasted, {}},
      {UiText::MenuMarkIdentical, {}},
      {UiText::MenuSelectDuplicates, {}},
      {UiText::Count, {}},
      {UiText::MenuVerifySumFile, {}},
      {UiText::MenuSaveSumFile, {}},
  };
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* action = actions[static_cast<qsizetype>(i)];
    // Separators carry no text to compare and must not be triggered, so they are settled here by
    // position alone.
    if (items[i].text == UiText::Count) {
      EXPECT_TRUE(action->isSeparator()) << "position " << i + 1;
      continue;
    }
    EXPECT_EQ(action->text(), uiQString(items[i].text)) << "position " << i + 1;
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(action->isCheckable());
    EXPECT_TRUE(action->shortcut().isEmpty());
    if (!items[i].check) continue;
    // Emptied before each command, so a copy that does nothing cannot pass on the text of the item
    // before it.
    QGuiApplication::clipboard()->clear();
    action->trigger();
    items[i].check();
  }
  // Saving wrote a log file next to the test program; remove it again.
  const Text saved = boxes.boxes.back().text.substr(uiText(UiText::LogSavedPrefix).size());
  // The path is what follows the prefix in the last recorded box. This relies on the clear
  // command, which runs after the save, adding no box of its own.
  std::remove(saved.c_str());
}

TEST_F(MainWindowControlsTest, AboutItemOpensTheModalAboutWindow) {
  bool shownModal = false;
  QTimer::singleShot(0, [&] {
    waitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
    auto* about = qobject_cast<qt::AboutWindow*>(QApplication::activeModalWidget());
    if (about == nullptr) return;
    shownModal = about->isModal();
    // Closes the window through its OK button, where the toolbar test uses Esc. It also ends the
    // modal loop that the trigger below is waiting in.
    about->okButton().click();
  });
  for (QAction* action : window->popupMenu().actions()) {
    if (action->text() == uiQString(UiText::MenuAbout)) action->trigger();
  }
  EXPECT_TRUE(shownModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowControlsTest, RightClickOpensTheMenuBesideThePointer) {
  QCursor::setPos(300, 200);
  window->onResultListRightClick();
  ASSERT_TRUE(waitFor([this] { return window->popupMenu().isVisible(); }, 5000));
  // The expected place is measured from the pointer's current position, 3 pixels right and 3 down:
  // with the pointer at 300, 200 the menu opens at 303, 203.
  EXPECT_EQ(window->popupMenu().pos(), QCursor::pos() + QPoint(3, 3));
  // Closed here so that the popup does not stay open and keep grabbing input when the test ends.
  window->popupMenu().close();
}

TEST_F(MainWindowControlsTest, HeaderClickSortsAndFlipsTheMarker) {
  fillRows();
  QHeaderView* header = window->resultList().horizontalHeader();
  auto* marker = control<QLabel>(names::kSortMarkerLabel);
  const auto names = [this] {
    return std::vector<Text>{shownCell(0, 0), shownCell(1, 0), shownCell(2, 0)};
  };
  // The first click sorts descending, from b, a, c to c, b, a, and sets the marker to 1; the next
  // sorts ascending and sets it to 2. The click lands 10 pixels into the section, clear of its
  // left edge, where a press could start a column resize.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(0) + 10, 5));
  EXPECT_EQ(names(), (std::vector<Text>{"c.txt", "b.txt", "a.txt"}));
  EXPECT_EQ(marker->text(), "1");
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(0) + 10, 5));
  EXPECT_EQ(names(), (std::vector<Text>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(marker->text(), "2");
  // The path column does not sort.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(6) + 10, 5));
  // A click that sorted would have flipped the marker away from 2, so the unchanged text shows
  // that it was ignored.
  EXPECT_EQ(marker->text(), "2");
}

TEST_F(MainWindowControlsTest, EscInAnyControlAndTheCloseBoxAskToClose) {
  QWidget* focusTargets[] = {&window->resultList(), &window->textView(),
                             control<QCheckBox>(names::kCheckMd5)};
  int expected = 0;
  for (QWidget* target : focusTargets) {
    // The window is activated before the focus is set, since a widget gets keyboard focus only
    // within the active window.
    window->activateWindow();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    // Counting up by one for each key press catches a request that is lost as well as one that is
    // raised twice.
    EXPECT_EQ(closeRequests, ++expected) << target->metaObject()->className();
  }
  window->close();
  EXPECT_EQ(closeRequests, ++expected);
  // Closing is only a request here: the window counts it and stays open instead of hiding itself.
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowControlsTest, FilesDroppedOnAnyControlBecomeOnePathList) {
  TempDir dir;
  const std::string a = dir.writeFile("a.txt", "a");
  const std::string b = dir.writeFile("b.txt", "bb");
  // Over the list, the text view's tab, the hint label: the window takes each drop.
  QWidget* targets[] = {&window->resultList(), window->tabControl().tabBar(),
                        control<QLabel>(names::kHintLabel)};
  int rows = 0;
  for (QWidget* target : targets) {
    // The window receives the drop whichever child lies under the pointer, so the target's centre
    // is converted to window coordinates.
    const QPoint over = target->mapTo(window.get(), target->rect().center());
    dropOnWindow(*window, over, {a, dir.path().string(), "https://example.org/x", b});
    ASSERT_TRUE(waitFor([this] { return window->launcher().idle(); }));
    // Being idle does not prove that the bridge's queue is empty, so requests still waiting are
    // run before the table is read.
    bridge.runQueued();
    // The folder passes through and is skipped by the scan; the web address never enters.
    rows += 2;
    // Rows accumulate over the three drops to 2, 4 and 6: a new drop appends, and files already
    // listed are added again. An ASSERT, because the last two rows are read next.
    ASSERT_EQ(window->table().rowCount(), rows) << target->metaObject()->className();
    EXPECT_EQ(window->table().cellText(rows - 2, 6), a);
    EXPECT_EQ(window->table().cellText(rows - 1, 6), b);
  }
}

}  // namespace
}  // namespace tessvar::testing
