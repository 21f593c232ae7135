#pragma once
// The pictures of the program, drawn at start: the toolbar's four and the window icon.

#include <windows.h>

#include "app/win32/win32_handles.h"

namespace tessvar::win32 {

// An image list of four 32 x 32 pictures, 32 bits per pixel with a mask, in this order:
// about, save, open, copy. GUI thread.
OwnedImageList createToolbarImages();

// The window icon, `size` x `size` pixels, 32 bits per pixel. GUI thread.
OwnedIcon createWindowIcon(int size);

}  // namespace tessvar::win32
