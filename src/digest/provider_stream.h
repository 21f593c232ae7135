#pragma once
// A provider digest fed in pieces by whoever reads the file, as hexadecimal text; a session
// keeps one digest stream of each kind for many files.

#include <array>
#include <cstdint>
#include <memory>

#include "base/text.h"
#include "digest/digest_kind.h"
#include "digest/digest_stream.h"

namespace tessvar {

// Lends its streams to one ProviderStream per kind at a time, so that the backend's context
// is set up once for many files. Used by one thread at a time.
class ProviderSession {
 public:
  explicit ProviderSession(DigestBackend& backend = systemDigestBackend());
  ~ProviderSession();
  ProviderSession(const ProviderSession&) = delete;
  ProviderSession& operator=(const ProviderSession&) = delete;

  DigestBackend& backend() const { return backend_; }

 private:
  friend class ProviderStream;
  DigestBackend& backend_;
  std::array<std::unique_ptr<DigestStream>, kDigestKindCount> kept_;
};

// One digest of the provider algorithm `algorithm`: any number of updates, then finish. A
// failed step, or an algorithm of no known kind, makes finish give the empty text, so no digest
// of part of the data is ever given. Used by one thread at a time.
class ProviderStream {
 public:
  ProviderStream(ProviderSession& session, std::uint32_t algorithm);
  ~ProviderStream();
  ProviderStream(const ProviderStream&) = delete;
  ProviderStream& operator=(const ProviderStream&) = delete;

  // Hands `length` bytes to the digest.
  void update(const std::uint8_t* data, std::size_t length);
  // The digest as lowercase hexadecimal text, or the empty text after any failure.
  Text finish();

 private:
  ProviderSession& session_;
  std::unique_ptr<DigestStream> stream_;  // the session's, given back when done
};

}  // namespace tessvar
