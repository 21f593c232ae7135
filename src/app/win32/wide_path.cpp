/*
 * Turns a wide path into ANSI bytes that name the same file, in two tries: the path as given, then
 * its short form from the system. Both tries pass the same length limit and the same exact
 * conversion, and the result is empty when neither succeeds. Text for display takes a separate
 * road without these checks, so it must not be used to open a file.
 */
#include "app/win32/wide_path.h"

#include <windows.h>

#include <string>

#include "base/text_convert.h"

namespace tessvar::win32 {
namespace {

// The exact ANSI form of `wide`, or nothing when a character has none (no best fit: "ñ" must
// not become "n" and name another file).
std::optional<Text> exactAnsi(std::wstring_view wide) {
  if (wide.empty()) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                         0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  Text out(static_cast<std::size_t>(length), '\0');
  usedDefault = FALSE;
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), length,
                          nullptr, &usedDefault) != length ||
      usedDefault) {
    return std::nullopt;
  }
  return out;
}

std::optional<Text> fittingAnsi(std::wstring_view wide) {
  if (wide.size() > kAnsiPathLimit) return std::nullopt;
  return exactAnsi(wide);
}

// The form GetShortPathNameW takes for a path of any length: "\\?\C:\…" or "\\?\UNC\…".
std::wstring extendedForm(std::wstring_view path) {
  if (path.rfind(L"\\\\?\\", 0) == 0) return std::wstring(path);
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + std::wstring(path.substr(2));
  return L"\\\\?\\" + std::wstring(path);
}

std::wstring withoutExtendedPrefix(std::wstring path) {
  // Tested before the plain prefix, which a UNC form also begins with: "\\?\UNC\srv\a" loses eight
  // characters and becomes "\\srv\a".
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

std::optional<std::wstring> shortForm(std::wstring_view path) {
  const std::wstring longPath =
      path.size() > kAnsiPathLimit ? extendedForm(path) : std::wstring(path);
  const DWORD needed = GetShortPathNameW(longPath.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring out(needed, L'\0');
  const DWORD length = GetShortPathNameW(longPath.c_str(), out.data(), needed);
  // The first call counts the terminating zero, a successful second one does not: for 20
  // characters needed is 21 and length 20. A length of needed or more means the short path grew
  // between the calls and out was not filled.
  if (length == 0 || length >= needed) return std::nullopt;
  out.resize(length);
  return withoutExtendedPrefix(std::move(out));
}

}  // namespace

std::optional<Text> ansiPathFor(std::wstring_view widePath) {
  if (auto direct = fittingAnsi(widePath)) return direct;
  const auto shortPath = shortForm(widePath);
  if (!shortPath) return std::nullopt;
  return fittingAnsi(*shortPath);
}

Text displayTextFor(std::wstring_view widePath) { return wideToSystemText(widePath); }

}  // namespace tessvar::win32
