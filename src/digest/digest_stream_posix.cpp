/*
 * Supplies the libcrypto backend for digest streams. open looks up the kind's algorithm, checks
 * its length, and wraps a new EVP context in an EvpDigest whose message is already started. That
 * object reinitialises the same context for each later message and frees it when destroyed.
 */
#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "digest/digest_stream.h"

namespace tessvar {
namespace {

// The algorithm of each kind, fetched once: an implicit fetch on every message costs more than
// hashing a small file.
const EVP_MD* algorithmOf(DigestKind kind) {
  // A fetch that fails stores null for the life of the process, and open then refuses that kind.
  static const std::array<EVP_MD*, kDigestKindCount> fetched = [] {
    std::array<EVP_MD*, kDigestKindCount> algorithms{};
    for (DigestKind each : kEveryDigestKind) {
      algorithms[static_cast<std::size_t>(each)] = EVP_MD_fetch(nullptr, digestName(each), nullptr);
    }
    return algorithms;
  }();
  return fetched[static_cast<std::size_t>(kind)];
}

class EvpDigest final : public BackendDigest {
 public:
  // Takes ownership of the context, which the destructor frees; the algorithm stays with the table
  // in algorithmOf.
  EvpDigest(const EVP_MD* algorithm, EVP_MD_CTX* context)
      : algorithm_(algorithm), context_(context) {}
  ~EvpDigest() override { EVP_MD_CTX_free(context_); }
  EvpDigest(const EvpDigest&) = delete;
  EvpDigest& operator=(const EvpDigest&) = delete;

  bool restart() override { return EVP_DigestInit_ex(context_, algorithm_, nullptr) == 1; }

  bool update(const std::uint8_t* data, std::size_t length) override {
    return EVP_DigestUpdate(context_, data, length) == 1;
  }

  bool finish(std::uint8_t* out) override {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(context_, digest.data(), &written) != 1) return false;
    // The length is checked before copying because out need hold no more than the kind's digest,
    // while the local array has room for EVP_MAX_MD_SIZE bytes.
    if (written != static_cast<unsigned int>(EVP_MD_get_size(algorithm_))) return false;
    std::copy(digest.begin(), digest.begin() + written, out);
    return true;
  }

 private:
  const EVP_MD* algorithm_;
  EVP_MD_CTX* context_;
};

class EvpBackend final : public DigestBackend {
 public:
  std::unique_ptr<BackendDigest> open(DigestKind kind) override {
    const EVP_MD* algorithm = algorithmOf(kind);
    // Null is tested first, since the size query needs an algorithm; for MD5 the size must then be
    // 16.
    if (algorithm == nullptr ||
        static_cast<std::size_t>(EVP_MD_get_size(algorithm)) != digestSize(kind)) {
      return nullptr;
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context == nullptr) return nullptr;
    auto digest = std::make_unique<EvpDigest>(algorithm, context);
    // On failure the unique_ptr destroys the digest, and with it the context.
    if (!digest->restart()) return nullptr;
    return digest;
  }
};

}  // namespace

DigestBackend& systemDigestBackend() {
  static EvpBackend backend;
  return backend;
}

}  // namespace tessvar
