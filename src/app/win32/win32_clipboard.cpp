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

bool writeClipboardText(const Text& text) {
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

}  // namespace

bool Win32Clipboard::setText(const Text& text) { return writeClipboardText(text); }

Clipboard::AnyThreadWriter Win32Clipboard::anyThreadWriter() const { return &writeClipboardText; }

std::optional<Text> Win32Clipboard::text() {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !openClipboard()) return std::nullopt;
  std::optional<Text> text;
  if (const HANDLE block = GetClipboardData(CF_TEXT)) {
    const GlobalLockGuard bytes(block);
    if (bytes.data() != nullptr) {
      // Up to the first zero byte, but never past the block: another program may have put a
      // block there without one.
      const auto* first = static_cast<const char*>(bytes.data());
      const std::size_t size = GlobalSize(block);
      const void* zero = std::memchr(first, '\0', size);
      text.emplace(first, zero != nullptr ? static_cast<const char*>(zero) : first + size);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace tessvar::win32
