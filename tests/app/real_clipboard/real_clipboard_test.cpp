// A published digest copied in another X client (xclip, as a browser would hold it) reaches the
// window through the X clipboard: pasted into the "校验值：" field with Ctrl+V, or read by the
// popup menu's item. The matching row is selected and marked, the status names it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "../qt_test_support.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_clipboard.h"
#include "app/qt/qtext.h"
#include "base/ui_text.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

// Another client that owns the X clipboard with `text` while it lives.
class XclipOwner {
 public:
  explicit XclipOwner(const std::string& text) {
    process_.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
    started_ = process_.waitForStarted(5000);
    if (!started_) return;
    process_.write(text.data(), static_cast<qint64>(text.size()));
    process_.closeWriteChannel();
  }
  ~XclipOwner() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  bool started() const { return started_; }

 private:
  QProcess process_;
  bool started_ = false;
};

class RealClipboardTest : public ::testing::Test {
 protected:
  RealClipboardTest() {
    window.setCloseHandler([] {});
    window.setGeometry(100, 100, 1074, 496);
    window.show();
    waitFor([&] { return window.isVisible(); });
  }
  ~RealClipboardTest() override {
    EXPECT_TRUE(waitFor([&] { return window.launcher().idle(); }));
    bridge.runQueued();
  }
  void scanAndWait(const TextList& paths) {
    window.onPathsDropped(paths);
    ASSERT_TRUE(waitFor([&] { return window.launcher().idle(); }));
    bridge.runQueued();
  }
  // Waits until Qt reads `text` from the X clipboard, which the other client owns.
  bool clipboardHolds(const std::string& text) {
    return waitFor(
        [&] { return QGuiApplication::clipboard()->text() == QString::fromStdString(text); },
        10000);
  }
  Text status() { return qt::toText(window.statusBar().partText(0)); }
  bool marked(int row) {
    return window.table().model().index(row, 0).data(Qt::BackgroundRole).isValid();
  }

  qt::GuiBridge bridge;
  RecordingBoxes boxes;
  qt::QtClipboard clipboard;
  qt::MainWindow window{bridge, boxes, clipboard};
};

TEST_F(RealClipboardTest, DigestPastedWithCtrlVIntoTheFieldFindsItsRow) {
  TempDir dir;
  const std::string wanted = "the download";
  scanAndWait(TextList({dir.writeFile("other.bin", "other"), dir.writeFile("下载 1.iso", wanted)}));
  // As a download page shows it: a label, the digits in capitals, a line end.
  const std::string published = "SHA1: " + upper(sha1Hex(wanted)) + "\n";
  XclipOwner owner(published);
  ASSERT_TRUE(owner.started()) << "xclip";
  ASSERT_TRUE(clipboardHolds(published));

  QLineEdit& field = window.pastedHashField();
  window.activateWindow();
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(field.text().isEmpty());
  QTest::keyClick(&field, Qt::Key_Return);

  EXPECT_EQ(window.table().selectedRows(), std::vector<std::int32_t>{1});
  EXPECT_TRUE(marked(1));
  EXPECT_FALSE(marked(0));
  EXPECT_EQ(status(), "与 下载 1.iso 的SHA1一致");
}

TEST_F(RealClipboardTest, MenuItemReadsTheClipboardOfAnotherClient) {
  TempDir dir;
  const std::string wanted = "first";
  scanAndWait(TextList({dir.writeFile("a.txt", wanted), dir.writeFile("b.txt", "second")}));
  const std::string published = md5Hex(wanted) + " *a.txt\r\n";
  XclipOwner owner(published);
  ASSERT_TRUE(owner.started()) << "xclip";
  ASSERT_TRUE(clipboardHolds(published));

  for (QAction* action : window.popupMenu().actions()) {
    if (action->text() == qt::uiQString(UiText::MenuComparePasted)) action->trigger();
  }
  EXPECT_EQ(window.table().selectedRows(), std::vector<std::int32_t>{0});
  EXPECT_TRUE(marked(0));
  EXPECT_EQ(status(), "与 a.txt 的MD5一致");
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
}  // namespace tessvar::testing

int main(int argc, char** argv) {
  // A real display: the clipboard is another client's.
  qputenv("QT_QPA_PLATFORM", "xcb");
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::printf("no X display: the real clipboard is not tried\n");
    return 77;
  }
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
