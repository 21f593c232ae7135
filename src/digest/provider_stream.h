#pragma once
// A provider digest fed in pieces by whoever reads the file, with one provider context kept
// for many digests.

#include <cstdint>

#include "base/text.h"
#include "digest/crypto_provider.h"

namespace tessvar {

// A provider context held for the life of the object; invalid when it cannot be acquired.
// Used by one thread at a time.
class ProviderSession {
 public:
  explicit ProviderSession(CryptoProvider& provider = systemCryptoProvider());
  ~ProviderSession();
  ProviderSession(const ProviderSession&) = delete;
  ProviderSession& operator=(const ProviderSession&) = delete;

  bool valid() const { return valid_; }
  CryptoProvider& provider() const { return provider_; }
  CryptoProvider::Handle context() const { return context_; }

 private:
  CryptoProvider& provider_;
  CryptoProvider::Handle context_ = 0;
  bool valid_ = false;
};

// One digest of `algorithm`: any number of updates, then finish. A failed step makes finish
// give the empty text, so no digest of part of the data is ever given. Used by one thread at
// a time.
class ProviderStream {
 public:
  ProviderStream(const ProviderSession& session, std::uint32_t algorithm);
  ~ProviderStream();
  ProviderStream(const ProviderStream&) = delete;
  ProviderStream& operator=(const ProviderStream&) = delete;

  // Hands `length` bytes to the hash object.
  void update(const std::uint8_t* data, std::size_t length);
  // The digest as lowercase hexadecimal text, or the empty text after any failure.
  Text finish();

 private:
  CryptoProvider& provider_;
  CryptoProvider::Handle hash_ = 0;
  bool good_ = false;
};

}  // namespace tessvar
