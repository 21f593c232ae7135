/*
 * Serves the CryptoProvider interface with libcrypto, for MD5 and SHA-1. A hash handle is an
 * EVP_MD_CTX pointer stored as an integer: createHash allocates it, hashData feeds it,
 * getHashValue finalises it and destroyHash frees it. The provider handle carries no state. One
 * provider object serves the process and keeps the fetched algorithms for later hashes.
 */
#include <openssl/evp.h>

#include <mutex>

#include "digest/crypto_provider.h"

namespace tessvar {
namespace {

// libcrypto's EVP digests; a context needs no set-up, so acquisition always succeeds.
class OpenSslProvider final : public CryptoProvider {
 public:
  bool acquireContext(Handle* provider) override {
    *provider = 1;
    return true;
  }

  bool createHash(Handle, std::uint32_t algorithm, Handle* hash) override {
    // An algorithm id other than these two leaves md null, so the call fails before a context is
    // allocated.
    const EVP_MD* md = algorithm == kCalgMd5    ? fetched(md5_, "MD5")
                       : algorithm == kCalgSha1 ? fetched(sha1_, "SHA1")
                                                : nullptr;
    if (md == nullptr) return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context == nullptr) return false;
    if (EVP_DigestInit_ex(context, md, nullptr) != 1) {
      EVP_MD_CTX_free(context);
      return false;
    }
    *hash = reinterpret_cast<Handle>(context);
    return true;
  }

  bool hashData(Handle hash, const std::uint8_t* data, std::uint32_t length) override {
    return EVP_DigestUpdate(asContext(hash), data, length) == 1;
  }

  bool getHashSize(Handle hash, std::uint32_t* size) override {
    const int digestSize = EVP_MD_CTX_get_size(asContext(hash));
    if (digestSize <= 0) return false;
    *size = static_cast<std::uint32_t>(digestSize);
    return true;
  }

  bool getHashValue(Handle hash, std::uint8_t* buffer, std::uint32_t* length) override {
    // EVP_DigestFinal_ex takes no capacity, so it writes to a local array of the largest size; the
    // caller's buffer is touched once *length is known to suffice.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(asContext(hash), digest, &written) != 1) return false;
    if (buffer == nullptr || *length < written) return false;
    for (unsigned int i = 0; i < written; ++i) buffer[i] = digest[i];
    *length = written;
    return true;
  }

  void destroyHash(Handle hash) override { EVP_MD_CTX_free(asContext(hash)); }

  void releaseContext(Handle) override {}

 private:
  // Fetched once: an implicit fetch on every hash object costs more than hashing a small file.
  static const EVP_MD* fetched(EVP_MD*& slot, const char* name) {
    static std::mutex fetchMutex;
    // The lock covers both the test and the store, so two threads cannot fetch into one slot; a
    // failed fetch leaves null and is tried again next time.
    std::lock_guard lock(fetchMutex);
    if (slot == nullptr) slot = EVP_MD_fetch(nullptr, name, nullptr);
    return slot;
  }

  EVP_MD* md5_ = nullptr;
  EVP_MD* sha1_ = nullptr;

  static EVP_MD_CTX* asContext(Handle hash) { return reinterpret_cast<EVP_MD_CTX*>(hash); }
};

}  // namespace

CryptoProvider& systemCryptoProvider() {
  static OpenSslProvider provider;
  return provider;
}

}  // namespace tessvar
