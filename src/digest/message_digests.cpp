#include "digest/message_digests.h"

#include <algorithm>
#include <stdexcept>

#include "digest/digest_meter.h"
#include "digest/digest_stream.h"
#include "digest/lane_jobs.h"
#include "digest/sha256_constants.h"

namespace tessvar {
namespace {

// With this many busy lanes or fewer and nothing queued, the scalar block functions finish
// faster than a vector kernel whose lanes mostly stand empty: a 16-lane step costs about two
// MD5 blocks of the scalar routines, or about five SHA-1 blocks with the SHA instructions.
constexpr std::size_t kScalarAtMost = 2;
constexpr std::size_t kShaExtensionsAtMost = 5;

struct KernelFamily {
  std::span<const LaneKernel> (*avx2)();
  std::span<const LaneKernel> (*avx512)();
};

std::span<const LaneKernel> kernelsAt(SimdLevel level, KernelFamily family) {
  switch (std::min(level, processorSimdLevel())) {
    case SimdLevel::avx512:
      return family.avx512();
    case SimdLevel::avx2:
      return family.avx2();
    case SimdLevel::scalar:
      break;
  }
  return {};
}

void requireSameSize(std::size_t messages, std::size_t digests) {
  if (messages != digests) {
    throw std::invalid_argument("one digest is needed for each message");
  }
}

// Every message through one stream of the system provider, one after another; false when the
// provider fails.
template <typename Digest>
bool providerDigests(DigestKind kind, std::span<const std::string_view> messages,
                     std::span<Digest> digests) {
  if (messages.empty()) return true;
  DigestStream stream(kind);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (i != 0) stream.begin();
    stream.update(messages[i]);
    const std::optional<DigestBytes> digest = stream.finish();
    if (!digest || digest->size() != digests[i].size()) return false;
    std::copy(digest->bytes().begin(), digest->bytes().end(), digests[i].begin());
  }
  return true;
}

// SHA-1 and SHA-256 share their road: the provider's single stream (SHA-NI where the processor
// has it) for short batches and at the scalar level, lanes otherwise; their own block functions
// stand in for a provider that fails.
template <typename Digest>
void shaMessages(DigestKind kind, const LaneAlgorithm& lanes, std::size_t laneBatchMinimum,
                 std::span<const std::string_view> messages, std::span<Digest> digests) {
  if (lanes.vector.empty() || messages.size() < laneBatchMinimum) {
    if (providerDigests(kind, messages, digests)) return;
  }
  hashInLanes(lanes, messages, reinterpret_cast<unsigned char*>(digests.data()));
}

bool shaExtensionsAt(SimdLevel level) {
  return processorHasShaExtensions() && level > SimdLevel::scalar;
}

// A 16-lane AVX-512 step costs about seven SHA-256 blocks with the SHA instructions.
constexpr std::size_t kSha256ShaExtensionsAtMost = 6;

LaneAlgorithm sha256Lanes(SimdLevel level) {
  const bool shaExtensions = shaExtensionsAt(level);
  LaneAlgorithm sha256{8,
                       {},
                       true,
                       {1, shaExtensions ? sha256ShaExtensionsLane : sha256ScalarLane},
                       kernelsAt(level, {sha256Avx2Kernels, sha256Avx512Kernels}),
                       shaExtensions ? kSha256ShaExtensionsAtMost : kScalarAtMost};
  std::copy(std::begin(kSha256InitialState), std::end(kSha256InitialState),
            sha256.initialState.begin());
  static_assert(sizeof(Sha256Digest) == 32);
  return sha256;
}

template <typename Digest>
std::vector<DigestBytes> asDigestBytes(DigestKind kind, const std::vector<Digest>& digests) {
  std::vector<DigestBytes> out;
  out.reserve(digests.size());
  for (const Digest& digest : digests) out.emplace_back(kind, digest);
  return out;
}

}  // namespace

void md5Messages(std::span<const std::string_view> messages, std::span<Md5Digest> digests,
                 SimdLevel level) {
  requireSameSize(messages.size(), digests.size());
  const LaneAlgorithm md5{4,
                          {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476},
                          false,
                          {1, md5ScalarLane},
                          kernelsAt(level, {md5Avx2Kernels, md5Avx512Kernels}),
                          kScalarAtMost};
  static_assert(sizeof(Md5Digest) == 16);
  hashInLanes(md5, messages, reinterpret_cast<unsigned char*>(digests.data()));
}

void sha1Messages(std::span<const std::string_view> messages, std::span<Sha1Digest> digests,
                  SimdLevel level) {
  requireSameSize(messages.size(), digests.size());
  const bool shaExtensions = shaExtensionsAt(level);
  const LaneAlgorithm sha1{5,
                           {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0},
                           true,
                           {1, shaExtensions ? sha1ShaExtensionsLane : sha1ScalarLane},
                           kernelsAt(level, {sha1Avx2Kernels, sha1Avx512Kernels}),
                           shaExtensions ? kShaExtensionsAtMost : kScalarAtMost};
  static_assert(sizeof(Sha1Digest) == 20);
  shaMessages(DigestKind::sha1, sha1, kSha1LaneBatchMinimum, messages, digests);
}

void sha256Messages(std::span<const std::string_view> messages, std::span<Sha256Digest> digests,
                    SimdLevel level) {
  requireSameSize(messages.size(), digests.size());
  LaneAlgorithm sha256 = sha256Lanes(level);
  // Measured per core: the SHA-NI stream 1.35 GB/s, the AVX2 kernels about 1 GB/s, the AVX-512
  // ones 3.2 GB/s; without the SHA instructions the stream is far slower than any lanes.
  if (std::min(level, processorSimdLevel()) == SimdLevel::avx2 && processorHasShaExtensions()) {
    sha256.vector = {};
  }
  shaMessages(DigestKind::sha256, sha256, kSha256LaneBatchMinimum, messages, digests);
}

void sha256MessagesInLanes(std::span<const std::string_view> messages,
                           std::span<Sha256Digest> digests, SimdLevel level) {
  requireSameSize(messages.size(), digests.size());
  hashInLanes(sha256Lanes(level), messages, reinterpret_cast<unsigned char*>(digests.data()));
}

MessageDigestLists digestMessages(std::span<const std::string_view> messages, DigestKindSet wanted,
                                  SimdLevel level) {
  MessageDigestLists lists;
  for (DigestKind kind : kEveryDigestKind) {
    if (!wanted.has(kind)) continue;
    for (const std::string_view message : messages) meterDigestBytes(kind, message.size());
  }
  if (wanted.has(DigestKind::md5)) {
    std::vector<Md5Digest> digests(messages.size());
    md5Messages(messages, digests, level);
    lists[static_cast<std::size_t>(DigestKind::md5)] = asDigestBytes(DigestKind::md5, digests);
  }
  if (wanted.has(DigestKind::sha1)) {
    std::vector<Sha1Digest> digests(messages.size());
    sha1Messages(messages, digests, level);
    lists[static_cast<std::size_t>(DigestKind::sha1)] = asDigestBytes(DigestKind::sha1, digests);
  }
  if (wanted.has(DigestKind::sha256)) {
    std::vector<Sha256Digest> digests(messages.size());
    sha256Messages(messages, digests, level);
    lists[static_cast<std::size_t>(DigestKind::sha256)] =
        asDigestBytes(DigestKind::sha256, digests);
  }
  return lists;
}

}  // namespace tessvar
