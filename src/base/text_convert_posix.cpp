#include <iconv.h>

#include <cerrno>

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

}  // namespace tessvar
