#pragma once
// The version text of a Windows executable, read from its version resource by a portable,
// bounded parser: only the headers and the resource section are read, every offset checked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/text.h"
#include "reading/read_only_file.h"

namespace tessvar {

// Reads up to `size` bytes at `offset` into `buffer`: the count read (short at the end of the
// data) or nothing on a read error.
using ReadAtFunction =
    std::function<std::optional<std::size_t>(std::int64_t offset, void* buffer, std::size_t size)>;

// "a.b.c.d" from FileVersionMS/FileVersionLS of the fixed file information in the PE image's
// version resource; the empty text for anything else (not a PE image, no version resource,
// truncated or malformed data, a read error). Any thread.
Text readPeFileVersion(const ReadAtFunction& readAt);

// As above, for an open file. Any thread.
Text readPeFileVersion(ReadOnlyFile& file);

}  // namespace tessvar
