/*
 * Filters the UpdateRequest events of watched windows. One that comes too soon is swallowed, its
 * window goes into held_, and a timer has releaseHeld post a fresh request, which runs through the
 * same filter.
 */
#include "app/qt/paint_throttle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace tessvar::qt {

PaintThrottle::PaintThrottle(QObject* parent) : QObject(parent) { clock_.start(); }

void PaintThrottle::watch(QWidget& window) {
  window.installEventFilter(this);
  // Forgets a dying window, so that setActive never posts to a dangling pointer left in held_.
  connect(&window, &QObject::destroyed, this, [this](QObject* gone) {
    lastPaintAt_.remove(gone);
    held_.remove(gone);
  });
}

void PaintThrottle::setActive(bool active) {
  active_ = active;
  if (active) return;
  for (QObject* window : held_) {
    QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }
  held_.clear();
}

void PaintThrottle::releaseHeld(QWidget* window) {
  // A window already let go by setActive(false) is no longer in held_, so its late timer posts
  // nothing.
  if (!held_.remove(window)) return;
  QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool PaintThrottle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::UpdateRequest) return false;
  const qint64 now = clock_.elapsed();
  // A window not seen before counts as painted at -25, so its first request passes. After a paint
  // at 100, a request at 110 gives 10 and waits 15 ms more.
  const qint64 since = now - lastPaintAt_.value(watched, -kMinimumIntervalMs);
  if (!active_ || since >= kMinimumIntervalMs) {
    lastPaintAt_.insert(watched, now);
    return false;
  }
  // Too soon: Qt asks no more until this request is served, so one request posted later
  // covers every change made until then.
  if (!held_.contains(watched)) {
    held_.insert(watched);
    auto* window = static_cast<QWidget*>(watched);
    QTimer::singleShot(static_cast<int>(kMinimumIntervalMs - since), window,
                       [this, window] { releaseHeld(window); });
  }
  return true;
}

}  // namespace tessvar::qt
