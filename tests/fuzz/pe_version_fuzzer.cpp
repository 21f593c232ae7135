// libFuzzer entry point for the PE version reader: the input is the whole file. Any crash,
// sanitizer report or text not of the form a.b.c.d is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "scan/pe_version.h"

namespace {

bool isEmptyOrVersionText(const tessvar::Text& text) {
  if (text.empty()) return true;
  int dots = 0;
  std::size_t digits = 0;
  for (const char c : text) {
    if (c == '.') {
      if (digits == 0) return false;
      ++dots;
      digits = 0;
    } else if (c >= '0' && c <= '9' && ++digits <= 5) {
      continue;
    } else {
      return false;
    }
  }
  return dots == 3 && digits > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessvar::ReadAtFunction readAt = [data, size](
                                             std::int64_t offset, void* buffer,
                                             std::size_t wanted) -> std::optional<std::size_t> {
    if (offset < 0) return std::nullopt;
    if (static_cast<std::uint64_t>(offset) >= size) return 0;
    const std::size_t from = static_cast<std::size_t>(offset);
    const std::size_t count = wanted < size - from ? wanted : size - from;
    if (count > 0) std::memcpy(buffer, data + from, count);
    return count;
  };
  if (!isEmptyOrVersionText(tessvar::readPeFileVersion(readAt))) std::abort();
  return 0;
}
