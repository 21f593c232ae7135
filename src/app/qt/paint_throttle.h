#pragma once
// Caps how often windows repaint while a scan floods them with changes.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace tessvar::qt {

// While active, a window repaints at most once per kMinimumIntervalMs: a repaint asked for
// sooner is held back and done when the interval is over, covering every change made
// meanwhile. Each file of a scan changes the list, the labels and the bars; without the cap the
// GUI thread would spend most of a scan of small files drawing frames nobody can see. GUI
// thread.
class PaintThrottle final : public QObject {
  Q_OBJECT

 public:
  explicit PaintThrottle(QObject* parent = nullptr);

  // Caps the repaints of the top-level window `window`, which may be destroyed first.
  void watch(QWidget& window);
  // Turns the cap on or off; turned off, held-back repaints happen at once.
  void setActive(bool active);

  static constexpr int kMinimumIntervalMs = 25;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void releaseHeld(QWidget* window);

  bool active_ = false;
  QElapsedTimer clock_;
  QHash<QObject*, qint64> lastPaintAt_;
  QSet<QObject*> held_;
};

}  // namespace tessvar::qt
