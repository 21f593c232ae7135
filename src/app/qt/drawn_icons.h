#pragma once
// The program's pictures, drawn in code: the toolbar's four and the window icon.

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "app/common/window_commands.h"

namespace tessvar::qt {

using tessvar::ToolbarPicture;

// A 32 x 32 picture with transparency for a toolbar button. GUI thread.
QPixmap toolbarPicture(ToolbarPicture picture);

// The 48 x 48 window icon: a fingerprint on a blue tile. GUI thread.
QPixmap windowIconPicture();

// The window icon's picture at `size` x `size` pixels, for the icon theme's files. Any thread.
QImage programPicture(int size);

}  // namespace tessvar::qt
