/*
 * Answers positioned reads from the in-memory head when it covers the whole range, otherwise
 * entirely from the file.
 */
#include "scan/head_reader.h"

#include <cstring>

namespace tessvar {

ReadAtFunction readAtWithHead(ReadOnlyFile& file, std::string_view head) {
  return [&file, head](std::int64_t offset, void* buffer,
                       std::size_t size) -> std::optional<std::size_t> {
    if (offset < 0) return std::nullopt;
    const auto start = static_cast<std::uint64_t>(offset);
    // Testing start first keeps the subtraction from wrapping, as start + size could.
    if (start <= head.size() && size <= head.size() - start) {
      std::memcpy(buffer, head.data() + start, size);
      return size;
    }
    return file.readAt(offset, buffer, size);
  };
}

}  // namespace tessvar
