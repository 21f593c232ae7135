/*
 * Shows a message box and holds the caller in a nested event loop until the box finishes, by its
 * button or by a timer. Both public methods go through runBox and differ in the timeout they pass
 * and in what they make of the result. Other events are handled during the wait, so program state
 * may have changed when the call returns.
 */
#include "app/qt/qt_message_boxes.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "app/common/box_text_fit.h"
#include "app/qt/qtext.h"

namespace tessvar::qt {
namespace {

constexpr int kTimedOutCode = -1;

QMessageBox::Icon iconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return QMessageBox::Critical;
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

int QtMessageBoxes::runBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                           std::int32_t timeoutMs) {
  QWidget* parent = owner == BoxOwner::MainWindow ? mainWindow_.data() : nullptr;
  QMessageBox box(iconOf(style.icon), toQString(title), QString(), QMessageBox::Ok, parent);
  // A file name such as "<b>x" must show as it is, never as markup.
  box.setTextFormat(Qt::PlainText);
  // A text taller than the screen would push the button out of reach.
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  const int screenHeight = screen != nullptr ? screen->availableGeometry().height() : 768;
  const std::size_t lines = boxLinesForScreen(screenHeight, QFontMetrics(box.font()).lineSpacing());
  box.setText(toQString(fitBoxTextToLines(text, lines)));
  if (style.modality == BoxModality::Task) {
    box.setWindowModality(Qt::ApplicationModal);
  } else {
    // Window modality blocks the parent, so a box without one is left non-modal.
    box.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::NonModal);
  }
  if (timeoutMs >= 0) {
    // With the box as context, the timer's call is dropped if the user closes the box first and it
    // is destroyed.
    QTimer::singleShot(timeoutMs, &box, [&box] { box.done(kTimedOutCode); });
  }
  // Stays in place if the loop ends without the box finishing, as when the application quits.
  int result = kTimedOutCode;
  QEventLoop loop;
  QObject::connect(&box, &QDialog::finished, &loop, [&](int code) {
    result = code;
    loop.quit();
  });
  box.show();
  loop.exec(QEventLoop::DialogExec);
  return result;
}

void QtMessageBoxes::showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) {
  runBox(text, style, title, owner, -1);
}

std::int32_t QtMessageBoxes::showTimedBox(const Text& text, BoxStyle style, const Text& title,
                                          BoxOwner owner, std::int32_t timeoutMs) {
  // runBox reads a negative time as no limit, so -5 becomes 0 here and the box closes as soon as
  // the loop handles the timer.
  const int result = runBox(text, style, title, owner, std::max<std::int32_t>(timeoutMs, 0));
  return result == kTimedOutCode ? kTimedOut : 0;
}

}  // namespace tessvar::qt
