// Message boxes on Qt: plain text, icons, who they block, and the box that closes itself.

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/qt/qt_message_boxes.h"
#include "app/qt/qtext.h"
#include "qt_test_support.h"
#include "support/box_style_text.h"

namespace tessvar::testing {
namespace {

// Values copied out of a box while it is open, so they can be compared after the call that showed
// it has returned. The defaults matter too: if no box ever appears, the format stays AutoText and
// the PlainText check fails.
struct SeenBox {
  QString text;
  QString title;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* parent = nullptr;
};

// Looks at the next box that appears and presses its OK button.
void answerNextBox(SeenBox& seen) {
  // Call this before the call that shows the box: the zero timer fires only once events are
  // processed, which happens while that call holds the thread. `seen` is captured by reference and
  // must outlive the timer.
  QTimer::singleShot(0, [&seen] {
    waitFor([] { return visibleMessageBox() != nullptr; }, 5000);
    QMessageBox* box = visibleMessageBox();
    if (box == nullptr) return;
    // Copied before the click, because the click closes the box. The values stand in the order of
    // SeenBox's fields.
    seen = {box->text(), box->windowTitle(),    box->textFormat(),
            box->icon(), box->windowModality(), box->parentWidget()};
    box->button(QMessageBox::Ok)->click();
  });
}

TEST(QtMessageBoxesTest, BoxesShowTheirTextsAsPlainTextWithTheIconOfTheirFlags) {
  QWidget mainWindow;
  qt::QtMessageBoxes boxes;
  boxes.setMainWindow(&mainWindow);
  struct Case {
    BoxStyle style;
    BoxOwner owner;
    QMessageBox::Icon icon;
    Qt::WindowModality modality;
  };
  // Task modality gives an application-modal box with or without an owner. Owner modality depends
  // on the owner: window-modal over the main window, non-modal with none.
  const Case cases[] = {
      {{BoxIcon::Information, BoxModality::Task},
       BoxOwner::None,
       QMessageBox::Information,
       Qt::ApplicationModal},
      {{BoxIcon::Error, BoxModality::Task},
       BoxOwner::MainWindow,
       QMessageBox::Critical,
       Qt::ApplicationModal},
      // Not task-modal: a box for a thread without windows, or a timed box, blocks nothing.
      {{BoxIcon::None, BoxModality::Owner}, BoxOwner::None, QMessageBox::NoIcon, Qt::NonModal},
      {{BoxIcon::Information, BoxModality::Owner},
       BoxOwner::MainWindow,
       QMessageBox::Information,
       Qt::WindowModal},
  };
  // Left on AutoText, Qt could take these tags for markup and render them. The Chinese characters
  // also check the conversion to QString.
  const Text text = "文件<img src=x><b>name</b>打开失败";
  for (const Case& c : cases) {
    SeenBox seen;
    answerNextBox(seen);
    boxes.showBox(text, c.style, "<i>title</i>", c.owner);
    EXPECT_EQ(seen.text, qt::toQString(text));
    EXPECT_EQ(seen.title, QString("<i>title</i>"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, c.icon) << boxStyleText(c.style);
    EXPECT_EQ(seen.modality, c.modality) << boxStyleText(c.style);
    EXPECT_EQ(seen.parent, c.owner == BoxOwner::MainWindow ? &mainWindow : nullptr);
  }
}

TEST(QtMessageBoxesTest, TimedBoxClosesItselfAndBlocksNothing) {
  qt::QtMessageBoxes boxes;
  // Starts at a value the box must not have, so the check below fails if the callback never sees a
  // box.
  Qt::WindowModality modality = Qt::ApplicationModal;
  // Only looks and presses nothing, which leaves the timeout as the one thing that can end this
  // box.
  QTimer::singleShot(0, [&] {
    waitFor([] { return visibleMessageBox() != nullptr; }, 5000);
    if (QMessageBox* box = visibleMessageBox()) modality = box->windowModality();
  });
  EXPECT_EQ(
      boxes.showTimedBox("gone soon", BoxStyle{BoxIcon::Information}, "t", BoxOwner::None, 200),
      qt::QtMessageBoxes::kTimedOut);
  EXPECT_EQ(modality, Qt::NonModal);
  EXPECT_EQ(visibleMessageBox(), nullptr);

  // Here the button is pressed long before the timeout, so the result must be 0 and not kTimedOut.
  SeenBox seen;
  answerNextBox(seen);
  EXPECT_EQ(
      boxes.showTimedBox("press OK", BoxStyle{BoxIcon::Information}, "t", BoxOwner::None, 60000),
      0);
}

// The confirmation after copying 2,000 rows lists every row; the box must still fit the screen
// with its button on it, its text starting as given and ending in the cut mark.
TEST(QtMessageBoxesTest, ABoxTallerThanTheScreenKeepsItsButtonOnTheScreen) {
  qt::QtMessageBoxes boxes;
  Text text = "复制完成: \r\n";
  // Gives 2,001 lines with the heading, numbered 0 to 1999, far more than a screen can show.
  for (int row = 0; row < 2000; ++row) text += "/tmp/文件 " + std::to_string(row) + ".txt\r\n";
  QRect screen;
  QRect boxFrame;
  QRect button;
  QString shown;
  QTimer::singleShot(0, [&] {
    waitFor([] { return visibleMessageBox() != nullptr; }, 5000);
    QMessageBox* box = visibleMessageBox();
    if (box == nullptr) return;
    // Lets pending layout and move events run, so the geometry read next is the settled one.
    QApplication::processEvents();
    screen = box->screen()->availableGeometry();
    boxFrame = box->frameGeometry();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    // The button's own origin is mapped to global coordinates, since the screen rectangle is
    // global as well.
    button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    shown = box->text();
    ok->click();
  });
  boxes.showBox(text, BoxStyle{BoxIcon::Information}, "已复制", BoxOwner::None);
  EXPECT_LE(boxFrame.height(), screen.height());
  // Also fails when no box was seen: the rectangles are then null, and a null QRect contains
  // nothing.
  EXPECT_TRUE(screen.contains(button))
      << "button at " << button.y() << ", screen " << screen.height() << " tall";
  EXPECT_TRUE(shown.startsWith(qt::toQString("复制完成: \r\n/tmp/文件 0.txt")));
  EXPECT_TRUE(shown.endsWith(qt::uiQString(UiText::BoxTextCut)));
}

}  // namespace
}  // namespace tessvar::testing
