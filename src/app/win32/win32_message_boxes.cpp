/*
 * Shows message boxes on the calling thread, with the text first cut to what the screen can hold.
 * Plain and timed boxes share the same flags, owner choice and cutting. The timed one goes through
 * a user32 routine looked up at run time and falls back to a box that waits for the user.
 */
#include "app/win32/win32_message_boxes.h"

#include <cstdlib>

#include "app/common/box_text_fit.h"

namespace tessvar::win32 {
namespace {

// Exported by user32 since Windows XP, but not declared in its headers.
using MessageBoxTimeoutA = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT, WORD, DWORD);

MessageBoxTimeoutA boundMessageBoxTimeout() {
  // Looked up once, a failed lookup included. The module is never released, so the pointer stays
  // valid until the program ends.
  static const MessageBoxTimeoutA routine = [] {
    const HMODULE user32 = LoadLibraryA("user32.dll");
    return user32 == nullptr ? nullptr
                             : reinterpret_cast<MessageBoxTimeoutA>(reinterpret_cast<void*>(
                                   GetProcAddress(user32, "MessageBoxTimeoutA")));
  }();
  return routine;
}

// `text` cut to the lines the work area can show: a taller box would put its button out of
// reach.
Text fittingScreen(const Text& text) {
  // These bounds stand when the system call fails, as does the line height of 16 below.
  RECT work{0, 0, 1024, 768};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  int lineHeight = 16;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    // lfHeight is negative when it gives the character height, hence abs: -12 yields 12 + 4 = 16
    // pixels a line.
    lineHeight = std::abs(static_cast<int>(metrics.lfMessageFont.lfHeight)) + 4;
  }
  return fitBoxTextToLines(text, boxLinesForScreen(work.bottom - work.top, lineHeight));
}

}  // namespace

UINT messageBoxFlags(BoxStyle style) {
  UINT flags = MB_OK;
  switch (style.icon) {
    case BoxIcon::Error:
      flags |= MB_ICONERROR;
      break;
    case BoxIcon::Information:
      flags |= MB_ICONINFORMATION;
      break;
    case BoxIcon::None:
      break;
  }
  if (style.modality == BoxModality::Task) flags |= MB_TASKMODAL;
  return flags;
}

void Win32MessageBoxes::showBox(const Text& text, BoxStyle style, const Text& title,
                                BoxOwner owner) {
  MessageBoxA(ownerWindow(owner), fittingScreen(text).c_str(), title.c_str(),
              messageBoxFlags(style));
}

std::int32_t Win32MessageBoxes::showTimedBox(const Text& text, BoxStyle style, const Text& title,
                                             BoxOwner owner, std::int32_t timeoutMs) {
  const MessageBoxTimeoutA timed = boundMessageBoxTimeout();
  const Text shown = fittingScreen(text);
  const UINT flags = messageBoxFlags(style);
  const int pressed = timed != nullptr
                          ? timed(ownerWindow(owner), shown.c_str(), title.c_str(), flags, 0,
                                  static_cast<DWORD>(timeoutMs))
                          : MessageBoxA(ownerWindow(owner), shown.c_str(), title.c_str(), flags);
  // Button numbers start at 1 (IDOK), so OK gives 0 here, and a box that could not be shown (0)
  // gives -1.
  return pressed - 1;
}

}  // namespace tessvar::win32
