/*
 * Lends one digest stream at a time out of a session: the constructor takes the kept stream of its
 * kind or makes a new one, update and finish pass through to it, and the destructor puts it back
 * for reuse, so the session must outlive every stream made from it.
 */
#include "digest/provider_stream.h"

#include <optional>

namespace tessvar {

ProviderSession::ProviderSession(DigestBackend& backend) : backend_(backend) {}

ProviderSession::~ProviderSession() = default;

ProviderStream::ProviderStream(ProviderSession& session, std::uint32_t algorithm)
    : session_(session) {
  const std::optional<DigestKind> kind = digestKindOfAlgorithm(algorithm);
  if (!kind) return;
  std::unique_ptr<DigestStream>& kept = session.kept_[static_cast<std::size_t>(*kind)];
  if (kept != nullptr) {
    stream_ = std::move(kept);
    stream_->begin();
  } else {
    stream_ = std::make_unique<DigestStream>(*kind, session.backend());
  }
}

ProviderStream::~ProviderStream() {
  if (stream_ == nullptr) return;
  std::unique_ptr<DigestStream>& kept = session_.kept_[static_cast<std::size_t>(stream_->kind())];
  // If another stream of this kind has filled the slot meanwhile, that one stays and this one is
  // destroyed.
  if (kept == nullptr) kept = std::move(stream_);
}

void ProviderStream::update(const std::uint8_t* data, std::size_t length) {
  if (stream_ != nullptr) stream_->update(data, length);
}

Text ProviderStream::finish() {
  if (stream_ == nullptr) return Text();
  const std::optional<DigestBytes> digest = stream_->finish();
  return digest ? digest->hex() : Text();
}

}  // namespace tessvar
