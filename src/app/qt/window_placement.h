#pragma once
// Placing top-level windows: outer sizes and centring on the screen.

#include <QSize>
#include <QWidget>

namespace tessvar::qt {

// Moves `window` so that its frame is centred on the available area of its screen. GUI thread.
void moveToScreenCentre(QWidget& window);

// Resizes `window` so that its frame, title bar included, measures `outer`; before the window
// system has given it a frame, the client area takes the whole size. GUI thread.
void resizeToOuterSize(QWidget& window, QSize outer);

}  // namespace tessvar::qt
