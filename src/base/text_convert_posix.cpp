#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "base/text_convert.h"

namespace tessvar {
namespace {

// Runs iconv over the whole input; nothing when a byte cannot be converted.
std::optional<std::string> iconvAll(std::string_view input, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(input.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<std::string> convertUtf8To(std::string_view utf8, const char* codePage) {
  return iconvAll(utf8, codePage, "UTF-8");
}

std::optional<Text> convertToSystemText(std::string_view text, const char* codePage) {
  return iconvAll(text, "UTF-8", codePage);
}

// Linux texts are UTF-8 already.
Text utf8ToSystemText(std::string_view utf8) { return Text(utf8); }

std::string systemTextToUtf8(std::string_view text) { return std::string(text); }

// Wide characters here are UTF-32 code points, as iconv's WCHAR_T; text it cannot convert
// gives an empty result.
std::wstring systemTextToWide(std::string_view text) {
  const std::optional<std::string> bytes = iconvAll(text, "WCHAR_T", "UTF-8");
  if (!bytes) return {};
  std::wstring wide(bytes->size() / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), bytes->data(), wide.size() * sizeof(wchar_t));
  return wide;
}

Text wideToSystemText(std::wstring_view wide) {
  const std::string_view bytes(reinterpret_cast<const char*>(wide.data()),
                               wide.size() * sizeof(wchar_t));
  return iconvAll(bytes, "UTF-8", "WCHAR_T").value_or(Text());
}

}  // namespace tessvar
