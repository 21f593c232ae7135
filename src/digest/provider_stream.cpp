#include "digest/provider_stream.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "digest/hex_pairs.h"

namespace tessvar {

ProviderSession::ProviderSession(CryptoProvider& provider)
    : provider_(provider), valid_(provider.acquireContext(&context_)) {}

ProviderSession::~ProviderSession() {
  if (valid_) provider_.releaseContext(context_);
}

ProviderStream::ProviderStream(const ProviderSession& session, std::uint32_t algorithm)
    : provider_(session.provider()),
      good_(session.valid() && provider_.createHash(session.context(), algorithm, &hash_)) {}

ProviderStream::~ProviderStream() {
  if (hash_ != 0) provider_.destroyHash(hash_);
}

void ProviderStream::update(const std::uint8_t* data, std::size_t length) {
  constexpr std::size_t kMaxPiece = std::numeric_limits<std::uint32_t>::max();
  while (good_ && length > 0) {
    const std::size_t piece = std::min(length, kMaxPiece);
    good_ = provider_.hashData(hash_, data, static_cast<std::uint32_t>(piece));
    data += piece;
    length -= piece;
  }
}

Text ProviderStream::finish() {
  if (!good_) return Text();
  std::uint32_t size = 0;
  if (!provider_.getHashSize(hash_, &size) || size == 0) return Text();
  std::vector<std::uint8_t> digest(size, 0);
  if (!provider_.getHashValue(hash_, digest.data(), &size)) return Text();
  good_ = false;
  return formatHexPairs(digest.data(), std::min<std::size_t>(size, digest.size()));
}

}  // namespace tessvar
