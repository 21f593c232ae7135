#pragma once
// The status bar 状态条1: a row of fixed-width text parts along the window's bottom edge.

#include <QLabel>
#include <QList>
#include <QWidget>

#include "app/common/window_layout.h"

namespace tessvar::qt {

class StatusBar final : public QWidget {
  Q_OBJECT

 public:
  // Parts of the given widths from the left; a part wider than the bar is cut at its edge.
  // GUI thread.
  StatusBar(const QList<int>& partWidths, QWidget* parent = nullptr);

  // Replaces the text of part `part`, shown as plain text. GUI thread.
  void setPartText(int part, const QString& text);
  // The text of part `part`. GUI thread.
  QString partText(int part) const;
  // The label that shows part `part`. GUI thread.
  QLabel* part(int part) const { return parts_.value(part); }

  static constexpr int kHeight = layout::kStatusBarHeight;

 private:
  QList<QLabel*> parts_;
};

}  // namespace tessvar::qt
