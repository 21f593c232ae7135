/*
 * Converts between code pages by way of UTF-16: toWide decodes the source and fromWide encodes the
 * result. Callers that must reject bad input pass MB_ERR_INVALID_CHARS, while the others pass 0
 * and go on.
 */
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "base/text_convert.h"

namespace tessvar {
namespace {

// Calls the system twice, first for the length and then to fill the string. Empty input returns
// early because the system treats a length of 0 as an error. A failure also gives an empty result,
// so strict callers compare it with the input.
std::wstring toWide(std::string_view text, UINT codePage, DWORD flags) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (wideLength <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), wideLength);
  return wide;
}

std::string fromWide(std::wstring_view wide, UINT codePage) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

}  // namespace

std::optional<std::string> convertUtf8To(std::string_view utf8, const char* codePage) {
  // The name is a decimal number here: "936" becomes page 936.
  const UINT page = static_cast<UINT>(std::strtoul(codePage, nullptr, 10));
  const std::wstring wide = toWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
  // Empty output from input that was not empty means an invalid sequence; empty input is a valid
  // conversion to an empty text.
  if (wide.empty() && !utf8.empty()) return std::nullopt;
  return fromWide(wide, page);
}

std::optional<Text> convertToSystemText(std::string_view text, const char* codePage) {
  const UINT page = static_cast<UINT>(std::strtoul(codePage, nullptr, 10));
  const std::wstring wide = toWide(text, page, MB_ERR_INVALID_CHARS);
  if (wide.empty() && !text.empty()) return std::nullopt;
  return fromWide(wide, CP_ACP);
}

Text utf8ToSystemText(std::string_view utf8) { return fromWide(toWide(utf8, CP_UTF8, 0), CP_ACP); }

std::string systemTextToUtf8(std::string_view text) {
  return fromWide(toWide(text, CP_ACP, 0), CP_UTF8);
}

std::wstring systemTextToWide(std::string_view text) { return toWide(text, CP_ACP, 0); }

Text wideToSystemText(std::wstring_view wide) { return fromWide(wide, CP_ACP); }

}  // namespace tessvar
