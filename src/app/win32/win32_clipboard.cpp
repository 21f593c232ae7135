#include "app/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

#include "app/win32/win32_handles.h"

namespace tessvar::win32 {
namespace {

// Another program may hold the clipboard for a moment: try a few times before giving up.
bool openClipboard() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(20);
  }
  return false;
}

}  // namespace

bool Win32Clipboard::setText(const Text& text) {
  if (!openClipboard()) return false;
  bool handedOver = false;
  if (EmptyClipboard()) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1));
    bool filled = false;
    if (block) {
      const GlobalLockGuard bytes(block.get());
      if (bytes.data() != nullptr) {
        std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
        filled = true;
      }
    }
    // The clipboard owns the block only once it has taken it.
    if (filled && SetClipboardData(CF_TEXT, block.get()) != nullptr) {
      block.detach();
      handedOver = true;
    }
  }
  CloseClipboard();
  return handedOver;
}

}  // namespace tessvar::win32
