// The smaller parts of the shell: the text view, the progress window,
// the pictures.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "app/qt/control_names.h"
#include "app/qt/drawn_icons.h"
#include "app/qt/plain_text_view.h"
#include "app/qt/progress_window.h"
#include "app/qt/qtext.h"
#include "base/ui_text.h"
#include "qt_test_support.h"

namespace tessvar::testing {
namespace {

// The text is far taller than the 120-pixel view, so the caret and scroll checks prove that
// setText() moved the view to the end instead of leaving it at the top.
TEST(PlainTextViewTest, TakesTheTextWholeAndPutsTheCaretAtItsEnd) {
  qt::PlainTextView view;
  view.resize(300, 120);
  view.show();
  QString text;
  // The CR LF ends matter: the text read back, and later the copied text, must equal this string
  // with its carriage returns kept.
  for (int i = 0; i < 200; ++i) text += QString("line %1 ").arg(i) + QString(60, 'w') + "\r\n";
  view.setText(text);
  EXPECT_EQ(view.text(), text);
  EXPECT_EQ(view.lineCount(), 201);  // the empty line after the last line end
  EXPECT_EQ(view.caretPosition(), text.size());
  EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
  EXPECT_GT(view.firstVisibleLine(), 150);

  view.setFocus();
  // Select-all and copy go through the key handling, and the copy replaces whatever the
  // application clipboard held before.
  QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view.firstVisibleLine(), 0);
}

TEST(PlainTextViewTest, MouseSelectsTextAndLongLinesWrap) {
  qt::PlainTextView view;
  view.resize(200, 200);
  view.show();
  view.setText(QString(400, 'x') + "\nsecond");
  // setText() leaves the caret at the end, which can scroll the view; Ctrl+Home brings the first
  // line back under the fixed mouse points below.
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  // Four hundred characters do not fit in 200 pixels: the first line takes several rows, so
  // a press low in the view still lands in the first line.
  QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
  // Press and move share x = 6, so the selection is non-empty only if y = 40 falls on a lower row
  // than y = 6.
  QTest::mouseMove(view.viewport(), QPoint(6, 40));
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 40));
  const QString selected = view.selectedText();
  EXPECT_FALSE(selected.isEmpty());
  // The only 's' in the text begins "second", so its absence shows that the drag stayed within the
  // wrapped line of 'x'.
  EXPECT_FALSE(selected.contains('s'));
}

TEST(ProgressWindowTest, OpensCentredOnTopWithoutFrameAndEscClosesIt) {
  qt::ProgressWindow progress;
  EXPECT_EQ(progress.size(), QSize(407, 120));
  EXPECT_TRUE(progress.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(progress.windowFlags() & Qt::WindowStaysOnTopHint);
  // Qt::Tool is several bits that overlap other window types, so the masked value is compared
  // whole; a plain non-zero test would also pass for an ordinary window.
  EXPECT_TRUE((progress.windowFlags() & Qt::Tool) == Qt::Tool);  // no task-bar button
  EXPECT_EQ(progress.windowTitle(), qt::uiQString(UiText::ProgressTitle));
  EXPECT_EQ(progress.label().geometry(), QRect(8, 8, 352, 24));
  EXPECT_EQ(progress.label().textFormat(), Qt::PlainText);
  EXPECT_EQ(progress.overallBar().objectName(), QString::fromUtf8(qt::names::kOverallBar));
  EXPECT_EQ(progress.overallBar().geometry(), QRect(8, 40, 392, 24));
  EXPECT_EQ(progress.fileBar().geometry(), QRect(8, 80, 392, 24));

  // Stale values go in first, so the checks after open() show that it resets them.
  progress.label().setText("old");
  progress.fileBar().setValue(40);
  progress.open();
  EXPECT_TRUE(progress.isVisible());
  EXPECT_EQ(progress.label().text(), qt::uiQString(UiText::ProgressInitialLabel));
  EXPECT_EQ(progress.fileBar().value(), 0);
  const QRect screen = progress.screen()->availableGeometry();
  // One pixel of slack covers integer rounding, as the width of 407 is odd.
  EXPECT_LE(std::abs(progress.frameGeometry().center().x() - screen.center().x()), 1);

  QTest::keyClick(&progress, Qt::Key_Escape);
  EXPECT_FALSE(progress.isVisible());
}

// Positions are clamped to 0..100: -5 shows as 0 and 149 as 100, while 49 passes unchanged.
TEST(ProgressWindowTest, BarsShowPositionsOutsideTheRangeAsEmptyOrFull) {
  qt::ProgressWindow progress;
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {49, 49}, {100, 100}, {149, 100}};
  for (const auto& [percent, shown] : cases) {
    qt::ProgressWindow::setBarPosition(progress.fileBar(), percent);
    EXPECT_EQ(progress.fileBar().value(), shown) << percent;
  }
}

TEST(ProgressWindowTest, CanBeDraggedFromAnyPoint) {
  qt::ProgressWindow progress;
  progress.open();
  // Read after open(), because opening places the window.
  const QPoint before = progress.pos();
  QTest::mousePress(&progress, Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
  // A move event reports no button of its own; the held left button is in the buttons state. The
  // global point is worked out before the window moves.
  QMouseEvent move(QEvent::MouseMove, QPointF(230, 110), progress.mapToGlobal(QPointF(230, 110)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&progress, &move);
  QTest::mouseRelease(&progress, Qt::LeftButton, Qt::NoModifier, QPoint(230, 110));
  // The pointer went from (200, 100) to (230, 110), so the window must shift by (30, 10).
  EXPECT_EQ(progress.pos(), before + QPoint(30, 10));
}

TEST(DrawnIconsTest, PicturesHaveTheirSizesAndAreNotBlank) {
  // One pixel that is not fully transparent is enough. A null pixmap has no rows to scan and so
  // counts as blank.
  const auto notBlank = [](const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) != 0) return true;
      }
    }
    return false;
  };
  for (const auto picture : {qt::ToolbarPicture::Open, qt::ToolbarPicture::Copy,
                             qt::ToolbarPicture::Save, qt::ToolbarPicture::About}) {
    const QPixmap pixmap = qt::toolbarPicture(picture);
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    // Without an alpha channel every pixel would read as opaque, and the blank check would pass
    // for any picture.
    EXPECT_TRUE(pixmap.hasAlphaChannel());
    EXPECT_TRUE(notBlank(pixmap));
  }
  EXPECT_EQ(qt::windowIconPicture().size(), QSize(48, 48));
  EXPECT_TRUE(notBlank(qt::windowIconPicture()));
}

}  // namespace
}  // namespace tessvar::testing
