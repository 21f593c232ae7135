#pragma once
// Positioned reads of a file whose first bytes are already in memory.

#include <string_view>

#include "reading/read_only_file.h"
#include "scan/pe_version.h"

namespace tessvar {

// Reads of `file` that take what `head` (the file's first bytes) holds from there and only the
// rest from the file, so a reader of headers costs no system call on a small file. `head` and
// `file` must outlive the function. Any thread.
ReadAtFunction readAtWithHead(ReadOnlyFile& file, std::string_view head);

}  // namespace tessvar
