#pragma once
// ProgressWindow: the small frameless window that shows a running scan.

#include <QLabel>
#include <QPoint>
#include <QProgressBar>
#include <QWidget>

namespace tessvar::qt {

class ProgressWindow final : public QWidget {
  Q_OBJECT

 public:
  // A hidden progress window with no parent, kept above other windows. GUI thread.
  ProgressWindow();

  // Resets the label and both bars and shows the window centred on the screen, above every
  // other window; shown already, it is reset where it stands. GUI thread.
  void open();

  // The controls a scan writes; writes while the window is hidden are kept for nothing.
  // GUI thread.
  QLabel& label() { return *label_; }
  QProgressBar& overallBar() { return *overallBar_; }
  QProgressBar& fileBar() { return *fileBar_; }

  // Sets a bar, showing positions outside 0..100 as empty or full. GUI thread.
  static void setBarPosition(QProgressBar& bar, int percent);

  static constexpr int kWidth = 407;
  static constexpr int kHeight = 120;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QLabel* label_;
  QProgressBar* overallBar_;
  QProgressBar* fileBar_;
  QPoint dragOffset_;
};

}  // namespace tessvar::qt
