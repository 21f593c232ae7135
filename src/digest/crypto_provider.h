#pragma once
// The cryptographic service provider seam: the operations of a provider-based file digest.

#include <cstdint>

namespace tessvar {

// Algorithm identifiers of the provider's hash objects (CALG_MD5, CALG_SHA1).
inline constexpr std::uint32_t kCalgMd5 = 0x8003;
inline constexpr std::uint32_t kCalgSha1 = 0x8004;

// Each operation reports success or failure; handles are opaque to the caller.
class CryptoProvider {
 public:
  using Handle = std::uintptr_t;
  virtual ~CryptoProvider() = default;

  // Acquires a provider context. Any thread.
  virtual bool acquireContext(Handle* provider) = 0;
  // Creates a hash object of `algorithm` in the context. Any thread.
  virtual bool createHash(Handle provider, std::uint32_t algorithm, Handle* hash) = 0;
  // Hands `length` bytes to the hash object. Any thread.
  virtual bool hashData(Handle hash, const std::uint8_t* data, std::uint32_t length) = 0;
  // The digest length in bytes. Any thread.
  virtual bool getHashSize(Handle hash, std::uint32_t* size) = 0;
  // Writes the digest into `buffer` of `*length` bytes and stores the count written back into
  // `*length`. Any thread.
  virtual bool getHashValue(Handle hash, std::uint8_t* buffer, std::uint32_t* length) = 0;
  // Destroys a hash object. Any thread.
  virtual void destroyHash(Handle hash) = 0;
  // Releases a provider context. Any thread.
  virtual void releaseContext(Handle provider) = 0;
};

// The platform's provider: OpenSSL's libcrypto on Linux, the Windows base provider on Windows.
// Any thread.
CryptoProvider& systemCryptoProvider();

}  // namespace tessvar
