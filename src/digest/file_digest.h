#pragma once
// The step of the per-file bar while a file's SHA-1 is shown.

#include <cstdint>

namespace tessvar {

// The per-file bar of the SHA-1 pass moves once per this many bytes of the file, and is full at
// its end, whatever sizes the reading engine reads in. Deliberate: the bar replays the steps of
// a 4 MiB chunked read, so users see the same rhythm on every file as they always have.
inline constexpr std::int32_t kProviderChunkSize = 4194304;  // 4 MiB

}  // namespace tessvar
