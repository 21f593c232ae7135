#pragma once
// GBK bytes of a UTF-8 literal, for tests of double-byte texts.

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/text_convert.h"

namespace tessvar::testing {

inline std::string toGbk(std::string_view utf8) {
#ifdef _WIN32
  const char* name = "936";
#else
  const char* name = "GBK";
#endif
  auto converted = convertUtf8To(utf8, name);
  if (!converted) throw std::runtime_error("no GBK conversion for a test text");
  return *converted;
}

}  // namespace tessvar::testing
