/*
 * Runs a small frameless window that stays on top, with a label and two percent bars. open()
 * resets all three, so one window can serve repeated runs. Without a title bar, the window is
 * moved by the left-button drag handled here, and Esc closes it.
 */
#include "app/qt/progress_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include "app/qt/control_names.h"
#include "app/qt/qtext.h"
#include "app/qt/result_list_view.h"
#include "app/qt/window_placement.h"

namespace tessvar::qt {
namespace {

// The parent owns the bar. The range of 0 to 100 matches the limits in setBarPosition.
QProgressBar* smoothBar(QWidget* parent, const char* name, int top) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(QString::fromUtf8(name));
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setOrientation(Qt::Horizontal);
  bar->setGeometry(8, top, 392, 24);
  return bar;
}

}  // namespace

ProgressWindow::ProgressWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      label_(new QLabel(this)),
      overallBar_(smoothBar(this, names::kOverallBar, 40)),
      fileBar_(smoothBar(this, names::kFileBar, 80)) {
  setObjectName(QString::fromUtf8(names::kProgressWindow));
  setWindowTitle(uiQString(UiText::ProgressTitle));
  setFont(chineseUiFont());
  setFixedSize(kWidth, kHeight);
  setFocusPolicy(Qt::StrongFocus);
  label_->setObjectName(QString::fromUtf8(names::kProgressLabel));
  label_->setTextFormat(Qt::PlainText);
  label_->setGeometry(8, 8, 352, 24);
  label_->setText(uiQString(UiText::ProgressInitialLabel));
}

void ProgressWindow::open() {
  label_->setText(uiQString(UiText::ProgressInitialLabel));
  overallBar_->setValue(0);
  fileBar_->setValue(0);
  // A window already in sight stays where the user dragged it; only a hidden one is centred.
  if (!isVisible()) {
    moveToScreenCentre(*this);
    show();
  }
  raise();
  activateWindow();
}

void ProgressWindow::setBarPosition(QProgressBar& bar, int percent) {
  // QProgressBar ignores a value outside its range, so without the limit 101 would leave the old
  // position instead of showing a full bar.
  bar.setValue(qBound(0, percent, 100));
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ProgressWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Remembers where the window was gripped. With its corner at (100, 50) and a press at (130,
    // 70) the offset is (30, 20); moving the pointer to (140, 75) then puts the corner at (110,
    // 55).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void ProgressWindow::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) != 0) {
    move(event->globalPosition().toPoint() - dragOffset_);
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

}  // namespace tessvar::qt
