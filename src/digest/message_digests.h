#pragma once
// The digests of a batch of whole messages in memory (small files read whole), many at a time
// in vector lanes where that is faster than one stream after another.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "digest/digest_kind.h"
#include "digest/simd_level.h"

namespace tessvar {

using Md5Digest = std::array<std::uint8_t, 16>;
using Sha1Digest = std::array<std::uint8_t, 20>;
using Sha256Digest = std::array<std::uint8_t, 32>;

// Batches smaller than this go to the provider's single-stream SHA-1 (SHA-NI where the
// processor has it): measured on 1 and 16 KiB messages, the lanes break even at six.
inline constexpr std::size_t kSha1LaneBatchMinimum = 6;

// Likewise for SHA-256: a step of the 16-lane AVX-512 kernel costs about seven blocks of the
// provider's SHA-NI stream (bench/lane_digest_bench.cpp).
inline constexpr std::size_t kSha256LaneBatchMinimum = 7;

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

// The SHA-256 of messages[i] into digests[i]: AVX-512 lanes for batches of at least
// kSha256LaneBatchMinimum messages; AVX2 lanes likewise, but only on processors without the SHA
// instructions, whose provider stream is faster than those lanes; the system provider otherwise
// and at the scalar level. Throws std::invalid_argument when the spans differ in size. Any
// thread; calls share nothing.
void sha256Messages(std::span<const std::string_view> messages, std::span<Sha256Digest> digests,
                    SimdLevel level = activeSimdLevel());

// As sha256Messages, but always in the lanes of `level` (the portable block function at the
// scalar level), whichever road is faster: for tests and benchmarks. Any thread.
void sha256MessagesInLanes(std::span<const std::string_view> messages,
                           std::span<Sha256Digest> digests, SimdLevel level);

// For each kind in `wanted`, the digest of every message in order; the lists of other kinds
// are empty.
using MessageDigestLists = std::array<std::vector<DigestBytes>, kDigestKindCount>;

// Every digest `wanted` asks of every message, each kind by its own fastest road. Any thread;
// calls share nothing.
MessageDigestLists digestMessages(std::span<const std::string_view> messages, DigestKindSet wanted,
                                  SimdLevel level = activeSimdLevel());

}  // namespace tessvar
