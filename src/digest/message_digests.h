#pragma once
// MD5 and SHA-1 of a batch of whole messages in memory (small files read whole), many at a time
// in vector lanes.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "digest/simd_level.h"

namespace tessvar {

using Md5Digest = std::array<std::uint8_t, 16>;
using Sha1Digest = std::array<std::uint8_t, 20>;

// Batches smaller than this go to the provider's single-stream SHA-1 (SHA-NI where the
// processor has it): measured on 1 and 16 KiB messages, the lanes break even at six.
inline constexpr std::size_t kSha1LaneBatchMinimum = 6;

// The MD5 of messages[i] into digests[i], the same bytes Md5Context gives, using vector lanes up
// to `level` (never above what the processor runs). Throws std::invalid_argument when the spans
// differ in size. Any thread; calls share nothing.
void md5Messages(std::span<const std::string_view> messages, std::span<Md5Digest> digests,
                 SimdLevel level = activeSimdLevel());

// The SHA-1 of messages[i] into digests[i]: vector lanes up to `level` for batches of at least
// kSha1LaneBatchMinimum messages, the system provider otherwise and at the scalar level. Throws
// std::invalid_argument when the spans differ in size. Any thread; calls share nothing.
void sha1Messages(std::span<const std::string_view> messages, std::span<Sha1Digest> digests,
                  SimdLevel level = activeSimdLevel());

}  // namespace tessvar
