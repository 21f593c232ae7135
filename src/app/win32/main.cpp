// The Windows program's entry.
#include <windows.h>

#include "app/win32/desktop_program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  tessvar::win32::runDesktopProgram(instance);
}
