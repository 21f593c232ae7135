#include "digest/message_digests.h"

#include <algorithm>
#include <stdexcept>

#include "digest/crypto_provider.h"
#include "digest/lane_jobs.h"

namespace tessvar {
namespace {

// With this many busy lanes or fewer and nothing queued, the scalar block functions finish
// faster than a vector kernel whose lanes mostly stand empty: a 16-lane step costs about two
// MD5 blocks of the scalar routines, or about five SHA-1 blocks with the SHA instructions.
constexpr std::size_t kScalarAtMost = 2;
constexpr std::size_t kShaExtensionsAtMost = 5;

std::span<const LaneKernel> md5Kernels(SimdLevel level) {
  switch (std::min(level, processorSimdLevel())) {
    case SimdLevel::avx512:
      return md5Avx512Kernels();
    case SimdLevel::avx2:
      return md5Avx2Kernels();
    case SimdLevel::scalar:
      break;
  }
  return {};
}

std::span<const LaneKernel> sha1Kernels(SimdLevel level) {
  switch (std::min(level, processorSimdLevel())) {
    case SimdLevel::avx512:
      return sha1Avx512Kernels();
    case SimdLevel::avx2:
      return sha1Avx2Kernels();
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

// SHA-1 of one message through the provider; false when the provider fails.
bool providerSha1(std::string_view message, Sha1Digest& digest) {
  CryptoProvider& provider = systemCryptoProvider();
  CryptoProvider::Handle context = 0;
  if (!provider.acquireContext(&context)) return false;
  CryptoProvider::Handle hash = 0;
  bool done = provider.createHash(context, kCalgSha1, &hash);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  for (std::size_t at = 0; done && at < message.size(); at += kPiece) {
    const std::size_t take = std::min(kPiece, message.size() - at);
    done = provider.hashData(hash, bytes + at, static_cast<std::uint32_t>(take));
  }
  std::uint32_t length = digest.size();
  if (done) done = provider.getHashValue(hash, digest.data(), &length) && length == digest.size();
  if (hash != 0) provider.destroyHash(hash);
  provider.releaseContext(context);
  return done;
}

}  // namespace

void md5Messages(std::span<const std::string_view> messages, std::span<Md5Digest> digests,
                 SimdLevel level) {
  requireSameSize(messages.size(), digests.size());
  const LaneAlgorithm md5{4,
                          {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0},
                          false,
                          {1, md5ScalarLane},
                          md5Kernels(level),
                          kScalarAtMost};
  static_assert(sizeof(Md5Digest) == 16);
  hashInLanes(md5, messages, reinterpret_cast<unsigned char*>(digests.data()));
}

void sha1Messages(std::span<const std::string_view> messages, std::span<Sha1Digest> digests,
                  SimdLevel level) {
  requireSameSize(messages.size(), digests.size());
  const std::span<const LaneKernel> kernels = sha1Kernels(level);
  if (kernels.empty() || messages.size() < kSha1LaneBatchMinimum) {
    bool providerDone = true;
    for (std::size_t i = 0; providerDone && i < messages.size(); ++i) {
      providerDone = providerSha1(messages[i], digests[i]);
    }
    if (providerDone) return;
    // The own block functions stand in for a provider that failed.
  }
  const bool shaExtensions = processorHasShaExtensions() && level > SimdLevel::scalar;
  const LaneAlgorithm sha1{5,       {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0},
                           true,    {1, shaExtensions ? sha1ShaExtensionsLane : sha1ScalarLane},
                           kernels, shaExtensions ? kShaExtensionsAtMost : kScalarAtMost};
  static_assert(sizeof(Sha1Digest) == 20);
  hashInLanes(sha1, messages, reinterpret_cast<unsigned char*>(digests.data()));
}

}  // namespace tessvar
