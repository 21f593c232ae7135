/*
 * Lays the parts out once as child labels, which Qt deletes with the bar.
 */
#include "app/qt/status_bar.h"

namespace tessvar::qt {

StatusBar::StatusBar(const QList<int>& partWidths, QWidget* parent) : QWidget(parent) {
  int left = 0;
  for (const int width : partWidths) {
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Widths 100 and 50 put the labels at x = 0 and x = 100.
    label->setGeometry(left, 0, width, kHeight);
    parts_.append(label);
    left += width;
  }
}

void StatusBar::setPartText(int part, const QString& text) {
  // value() gives null for an index out of range, so such a write is ignored.
  if (QLabel* label = parts_.value(part)) label->setText(text);
}

QString StatusBar::partText(int part) const {
  const QLabel* label = parts_.value(part);
  return label != nullptr ? label->text() : QString();
}

}  // namespace tessvar::qt
