#pragma once
// The program's one interface font: 9-point 宋体 in the GB2312 character set.

#include <windows.h>

namespace tessvar::win32 {

// The font, height -12 logical units, normal weight; underlined for links under the pointer.
// Made at the first call and kept for the program's life. GUI thread.
HFONT songFont(bool underline = false);

}  // namespace tessvar::win32
