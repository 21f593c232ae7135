// Starts the Windows program and scans the files named on its command line as if they had
// been dropped on the window (scripts/screenshot-windows takes a picture of the result).
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "app/common/path_list_text.h"
#include "app/win32/desktop_program.h"
#include "app/win32/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::vector<tessvar::Text> paths;
  for (int i = 1; i < __argc; ++i) paths.emplace_back(__argv[i]);
  tessvar::win32::runDesktopProgram(instance, [paths](tessvar::win32::MainWindow& window) {
    if (!paths.empty()) window.onFilesDropped(tessvar::pathListText(paths));
  });
}
