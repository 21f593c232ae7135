#pragma once
// The program's pictures, drawn in code: the toolbar's four and the window icon.

#include <QIcon>
#include <QPixmap>

namespace tessvar::qt {

enum class ToolbarPicture { Open, Copy, Save, About };

// A 32 x 32 picture with transparency for a toolbar button. GUI thread.
QPixmap toolbarPicture(ToolbarPicture picture);

// The 48 x 48 window icon: a fingerprint on a blue tile. GUI thread.
QPixmap windowIconPicture();

}  // namespace tessvar::qt
