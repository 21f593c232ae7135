#include <windows.h>

// wincrypt.h needs the types that windows.h declares.
#include <wincrypt.h>

#include <algorithm>

#include "digest/digest_stream.h"

namespace tessvar {
namespace {

// advapi32's provider routines, bound by name at their first use.
struct Advapi {
  decltype(&CryptAcquireContextA) acquire = nullptr;
  decltype(&CryptCreateHash) createHash = nullptr;
  decltype(&CryptHashData) hashData = nullptr;
  decltype(&CryptGetHashParam) getHashParam = nullptr;
  decltype(&CryptDestroyHash) destroyHash = nullptr;
  decltype(&CryptReleaseContext) releaseContext = nullptr;

  bool complete() const {
    return acquire && createHash && hashData && getHashParam && destroyHash && releaseContext;
  }
};

template <typename T>
T bind(HMODULE library, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const Advapi& advapi() {
  static const Advapi routines = [] {
    Advapi bound;
    HMODULE library = LoadLibraryA("advapi32.dll");
    if (library == nullptr) return bound;
    bound.acquire = bind<decltype(bound.acquire)>(library, "CryptAcquireContextA");
    bound.createHash = bind<decltype(bound.createHash)>(library, "CryptCreateHash");
    bound.hashData = bind<decltype(bound.hashData)>(library, "CryptHashData");
    bound.getHashParam = bind<decltype(bound.getHashParam)>(library, "CryptGetHashParam");
    bound.destroyHash = bind<decltype(bound.destroyHash)>(library, "CryptDestroyHash");
    bound.releaseContext = bind<decltype(bound.releaseContext)>(library, "CryptReleaseContext");
    // The providers' own library, held for the process: every file acquires and releases a
    // context, and without this reference each release unloads the library and the next
    // acquisition loads it again (over ten times the cost of hashing a small file).
    LoadLibraryA("rsaenh.dll");
    return bound;
  }();
  return routines;
}

// MD5 and SHA-1 come from the base provider; it has no SHA-256, which the AES provider adds.
struct ProviderChoice {
  const char* name;
  DWORD type;
  ALG_ID algorithm;  // of the provider's hash objects
};

ProviderChoice providerOf(DigestKind kind) {
  switch (kind) {
    case DigestKind::md5:
      return {"Microsoft Base Cryptographic Provider v1.0", PROV_RSA_FULL, CALG_MD5};
    case DigestKind::sha1:
      return {"Microsoft Base Cryptographic Provider v1.0", PROV_RSA_FULL, CALG_SHA1};
    case DigestKind::sha256:
      break;
  }
  return {"Microsoft Enhanced RSA and AES Cryptographic Provider", PROV_RSA_AES, CALG_SHA_256};
}

constexpr DWORD kFirstAttemptFlags = CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET;  // 0xF0000020
constexpr DWORD kSecondAttemptFlags = CRYPT_NEWKEYSET | CRYPT_MACHINE_KEYSET;     // 0x28

// Acquires the provider of `kind`: by name, then (for systems whose AES provider has another
// name) the type's default provider; each with the two attempts of the provider's flags.
bool acquireProvider(const Advapi& api, DigestKind kind, HCRYPTPROV* context) {
  const ProviderChoice choice = providerOf(kind);
  for (const char* name : {choice.name, static_cast<const char*>(nullptr)}) {
    if (api.acquire(context, nullptr, name, choice.type, kFirstAttemptFlags) ||
        api.acquire(context, nullptr, name, choice.type, kSecondAttemptFlags)) {
      return true;
    }
  }
  return false;
}

// One provider context and the hash object of the current message.
class ProviderDigest final : public BackendDigest {
 public:
  ProviderDigest(const Advapi& api, DigestKind kind, HCRYPTPROV context)
      : api_(api), kind_(kind), context_(context) {}
  ~ProviderDigest() override {
    dropHash();
    api_.releaseContext(context_, 0);
  }
  ProviderDigest(const ProviderDigest&) = delete;
  ProviderDigest& operator=(const ProviderDigest&) = delete;

  // A hash object cannot be reset: a new message takes a new one from the same context.
  bool restart() override {
    dropHash();
    return api_.createHash(context_, providerOf(kind_).algorithm, 0, 0, &hash_) != FALSE;
  }

  bool update(const std::uint8_t* data, std::size_t length) override {
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    while (length > 0) {
      const std::size_t piece = std::min(length, kPiece);
      if (!api_.hashData(hash_, data, static_cast<DWORD>(piece), 0)) return false;
      data += piece;
      length -= piece;
    }
    return true;
  }

  bool finish(std::uint8_t* out) override {
    const DWORD expected = static_cast<DWORD>(digestSize(kind_));
    DWORD written = expected;
    return api_.getHashParam(hash_, HP_HASHVAL, out, &written, 0) && written == expected;
  }

 private:
  void dropHash() {
    if (hash_ != 0) api_.destroyHash(hash_);
    hash_ = 0;
  }

  const Advapi& api_;
  DigestKind kind_;
  HCRYPTPROV context_;
  HCRYPTHASH hash_ = 0;
};

class ProviderBackend final : public DigestBackend {
 public:
  std::unique_ptr<BackendDigest> open(DigestKind kind) override {
    const Advapi& api = advapi();
    if (!api.complete()) return nullptr;
    HCRYPTPROV context = 0;
    if (!acquireProvider(api, kind, &context)) return nullptr;
    auto digest = std::make_unique<ProviderDigest>(api, kind, context);
    if (!digest->restart()) return nullptr;
    return digest;
  }
};

}  // namespace

DigestBackend& systemDigestBackend() {
  static ProviderBackend backend;
  return backend;
}

}  // namespace tessvar
