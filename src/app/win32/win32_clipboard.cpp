#include "app/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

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
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (block != nullptr) {
      if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        handedOver = SetClipboardData(CF_TEXT, block) != nullptr;
      }
      // The clipboard owns the block only once it has taken it.
      if (!handedOver) GlobalFree(block);
    }
  }
  CloseClipboard();
  return handedOver;
}

}  // namespace tessvar::win32
