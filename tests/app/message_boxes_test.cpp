// Message boxes on Qt: plain text, icons, who they block, and the box that closes itself.

#include <QApplication>
#include <QTimer>

#include "app/qt/qt_message_boxes.h"
#include "app/qt/qtext.h"
#include "qt_test_support.h"

namespace tessvar::testing {
namespace {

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
  QTimer::singleShot(0, [&seen] {
    waitFor([] { return visibleMessageBox() != nullptr; }, 5000);
    QMessageBox* box = visibleMessageBox();
    if (box == nullptr) return;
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
    std::uint32_t flags;
    BoxOwner owner;
    QMessageBox::Icon icon;
    Qt::WindowModality modality;
  };
  const Case cases[] = {
      {kBoxIconInformation | kBoxTaskModal, BoxOwner::None, QMessageBox::Information,
       Qt::ApplicationModal},
      {kBoxIconError | kBoxTaskModal, BoxOwner::MainWindow, QMessageBox::Critical,
       Qt::ApplicationModal},
      // Not task-modal: a box for a thread without windows, or a timed box, blocks nothing.
      {kBoxNoIcon, BoxOwner::None, QMessageBox::NoIcon, Qt::NonModal},
      {kBoxIconInformation, BoxOwner::MainWindow, QMessageBox::Information, Qt::WindowModal},
  };
  const Text text = "文件<img src=x><b>name</b>打开失败";
  for (const Case& c : cases) {
    SeenBox seen;
    answerNextBox(seen);
    boxes.showBox(text, c.flags, "<i>title</i>", c.owner);
    EXPECT_EQ(seen.text, qt::toQString(text));
    EXPECT_EQ(seen.title, QString("<i>title</i>"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, c.icon) << c.flags;
    EXPECT_EQ(seen.modality, c.modality) << c.flags;
    EXPECT_EQ(seen.parent, c.owner == BoxOwner::MainWindow ? &mainWindow : nullptr);
  }
}

TEST(QtMessageBoxesTest, TimedBoxClosesItselfAndBlocksNothing) {
  qt::QtMessageBoxes boxes;
  Qt::WindowModality modality = Qt::ApplicationModal;
  QTimer::singleShot(0, [&] {
    waitFor([] { return visibleMessageBox() != nullptr; }, 5000);
    if (QMessageBox* box = visibleMessageBox()) modality = box->windowModality();
  });
  EXPECT_EQ(boxes.showTimedBox("gone soon", kBoxIconInformation, "t", BoxOwner::None, 200),
            qt::QtMessageBoxes::kTimedOut);
  EXPECT_EQ(modality, Qt::NonModal);
  EXPECT_EQ(visibleMessageBox(), nullptr);

  SeenBox seen;
  answerNextBox(seen);
  EXPECT_EQ(boxes.showTimedBox("press OK", kBoxIconInformation, "t", BoxOwner::None, 60000), 0);
}

}  // namespace
}  // namespace tessvar::testing
