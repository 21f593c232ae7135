#pragma once
// Lists of paths in files: one per line (--files-from) or separated by NUL bytes
// (--files0-from, as find -print0 writes them).

#include <functional>
#include <optional>
#include <string>

#include "base/text.h"

namespace tessvar::cli {

// How the entries of a list are separated.
enum class ListSeparator { Line, Nul };

// Hands every path that `listFile` names ("-": standard input) to `each`, in order, as it is
// read. Lines may end in CR LF, and empty lines are passed over; in a NUL-separated list an
// empty entry is a problem ("LIST:N: an empty file name"). A list that cannot be read gives
// "LIST: reason". Problems go to `problem`. Returns the text of a refusal, and reads no
// further, when a list of lines holds a NUL byte: no name holds one, so the list is one that
// --files0-from reads, and its lines would name nothing the user meant. Main thread.
std::optional<Text> readPathList(const std::string& listFile, ListSeparator separator,
                                 const std::function<void(const Text& path)>& each,
                                 const std::function<void(const Text& problem)>& problem);

}  // namespace tessvar::cli
