/*
 * Runs one message at a time through a backend's digest, tracking in good_ whether the message can
 * still give a result. A successful begin sets the flag, a refused update clears it and turns
 * later updates into no-ops, and finish consumes it.
 */
#include "digest/digest_stream.h"

#include <array>

namespace tessvar {

DigestStream::DigestStream(DigestKind kind, DigestBackend& backend)
    : kind_(kind), backend_(&backend) {
  begin();
}

DigestStream::~DigestStream() = default;
DigestStream::DigestStream(DigestStream&&) noexcept = default;
DigestStream& DigestStream::operator=(DigestStream&&) noexcept = default;

void DigestStream::begin() {
  // A digest that cannot restart is dropped and a new one asked for.
  if (digest_ != nullptr && digest_->restart()) {
    good_ = true;
    return;
  }
  digest_ = backend_->open(kind_);
  good_ = digest_ != nullptr;
}

void DigestStream::update(const void* data, std::size_t length) {
  if (good_ && length > 0) good_ = digest_->update(static_cast<const std::uint8_t*>(data), length);
}

std::optional<DigestBytes> DigestStream::finish() {
  if (!good_) return std::nullopt;
  // Cleared before the backend is asked, so a second finish without a begin gives nothing, whether
  // or not this one succeeds.
  good_ = false;
  std::array<std::uint8_t, kMaxDigestSize> bytes{};
  if (!digest_->finish(bytes.data())) return std::nullopt;
  return DigestBytes(kind_, std::span(bytes.data(), digestSize(kind_)));
}

std::optional<DigestBytes> digestOf(DigestKind kind, std::string_view bytes,
                                    DigestBackend& backend) {
  DigestStream stream(kind, backend);
  stream.update(bytes);
  return stream.finish();
}

}  // namespace tessvar
