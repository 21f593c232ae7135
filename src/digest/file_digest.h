#pragma once
// The digest of one whole file through the cryptographic provider.

#include <cstdint>
#include <string_view>

#include "base/progress_bar.h"
#include "base/text.h"
#include "digest/digest_kind.h"
#include "digest/digest_stream.h"

namespace tessvar {

inline constexpr std::int32_t kProviderChunkSize = 4194304;  // 4 MiB

// The digest of the whole file at `filePath` as lowercase hexadecimal text, read in chunks of
// `chunkSize` bytes; `progressBar`, when given, receives the percentage read after every chunk.
// The empty text when `algorithm` names no known digest, the backend fails, or the file cannot
// be opened or read to its end: no digest of part of a file is ever returned. Any thread.
Text digestFileWithProvider(const Text& filePath, std::uint32_t algorithm = kCalgMd5,
                            ProgressBar* progressBar = nullptr,
                            std::int32_t chunkSize = kProviderChunkSize,
                            DigestBackend& backend = systemDigestBackend());

// The digest of `bytes`, the whole content of a file that is already in memory, through the
// provider, with the same chunks and progress that digestFileWithProvider gives for a file of
// those bytes. Any thread.
Text digestBytesWithProvider(std::string_view bytes, std::uint32_t algorithm = kCalgMd5,
                             ProgressBar* progressBar = nullptr,
                             std::int32_t chunkSize = kProviderChunkSize,
                             DigestBackend& backend = systemDigestBackend());

}  // namespace tessvar
