#pragma once
// The pictures of the program, drawn at start: the toolbar's four and the window icon.

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

namespace tessvar::win32 {

// An image list of four 32 x 32 pictures, 32 bits per pixel with a mask, in this order:
// about, save, open, copy. The caller owns it. GUI thread.
HIMAGELIST createToolbarImages();

// The window icon, `size` x `size` pixels, 32 bits per pixel. The caller owns it. GUI thread.
HICON createWindowIcon(int size);

}  // namespace tessvar::win32
