/*
 * Converts paths between code page bytes and the wide strings that Windows paths hold. Each
 * direction calls its Win32 function twice: first without a buffer to learn the length, then to
 * fill a string of exactly that size.
 */
#include <windows.h>

#include "cli/native_path.h"

namespace tessvar::cli {

std::filesystem::path toNativePath(const Text& text) {
  // The Win32 call rejects a length of zero, so empty text returns early.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return std::filesystem::path(wide);
}

Text fromNativePath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  Text text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  }
  return text;
}

}  // namespace tessvar::cli
