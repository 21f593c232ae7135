#include "app/win32/win32_message_boxes.h"

namespace tessvar::win32 {
namespace {

// Exported by user32 since Windows XP, but not declared in its headers.
using MessageBoxTimeoutA = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT, WORD, DWORD);

MessageBoxTimeoutA boundMessageBoxTimeout() {
  static const MessageBoxTimeoutA routine = [] {
    const HMODULE user32 = LoadLibraryA("user32.dll");
    return user32 == nullptr ? nullptr
                             : reinterpret_cast<MessageBoxTimeoutA>(reinterpret_cast<void*>(
                                   GetProcAddress(user32, "MessageBoxTimeoutA")));
  }();
  return routine;
}

}  // namespace

void Win32MessageBoxes::showBox(const Text& text, std::uint32_t flags, const Text& title,
                                BoxOwner owner) {
  MessageBoxA(ownerWindow(owner), text.c_str(), title.c_str(), flags);
}

std::int32_t Win32MessageBoxes::showTimedBox(const Text& text, std::uint32_t flags,
                                             const Text& title, BoxOwner owner,
                                             std::int32_t timeoutMs) {
  const MessageBoxTimeoutA timed = boundMessageBoxTimeout();
  const int pressed = timed != nullptr
                          ? timed(ownerWindow(owner), text.c_str(), title.c_str(), flags, 0,
                                  static_cast<DWORD>(timeoutMs))
                          : MessageBoxA(ownerWindow(owner), text.c_str(), title.c_str(), flags);
  return pressed - 1;
}

}  // namespace tessvar::win32
