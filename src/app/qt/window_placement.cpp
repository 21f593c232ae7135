/*
 * Converts between a widget's client size and the size of its frame, using the margins the window
 * system reports: centring adds them, resizing subtracts them.
 */
#include "app/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "app/common/window_layout.h"

namespace tessvar::qt {
namespace {

QMargins frameMarginsOf(const QWidget& window) {
  // The handle is null until Qt has made the native window; the margins then count as zero.
  const QWindow* handle = window.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

void moveToScreenCentre(QWidget& window) {
  const QScreen* screen =
      window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QMargins frame = frameMarginsOf(window);
  // A 400x300 client area with margins of 8, 31, 8 and 8 measures 416x339 here.
  const QSize outer = window.size().grownBy(frame);
  const QRect area = screen->availableGeometry();
  const layout::Box place = layout::centred({area.left(), area.top(), area.width(), area.height()},
                                            {outer.width(), outer.height()});
  window.move(place.left, place.top);  // move() places the frame's corner
}

void resizeToOuterSize(QWidget& window, QSize outer) {
  window.resize(outer.shrunkBy(frameMarginsOf(window)));
}

}  // namespace tessvar::qt
