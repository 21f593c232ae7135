#include "app/win32/window_class.h"

namespace tessvar::win32 {

void registerWindowClassOnce(HINSTANCE instance, const char* name, WNDPROC procedure, HICON bigIcon,
                             HICON smallIcon) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExA(instance, name, &windowClass)) return;
  windowClass = WNDCLASSEXA{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = name;
  windowClass.hIcon = bigIcon;
  windowClass.hIconSm = smallIcon;
  RegisterClassExA(&windowClass);
}

}  // namespace tessvar::win32
