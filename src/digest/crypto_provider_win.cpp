/*
 * Serves the CryptoProvider interface with the Windows CryptoAPI, whose functions are looked up at
 * run time. acquireContext is the gate: it fails unless all six routines were found, and the other
 * methods call through the table without testing it, so they need a handle that came from a
 * successful acquisition. Handles are the system's own values cast to Handle, and the caller gives
 * them back through destroyHash and releaseContext.
 */
#include <windows.h>

// wincrypt.h needs the types that windows.h declares.
#include <wincrypt.h>

#include "digest/crypto_provider.h"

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
  // GetProcAddress returns a generic function pointer; the step through void* avoids a direct cast
  // between unlike function types, which some compilers warn about.
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const Advapi& advapi() {
  // A function-local static is initialised once even when several threads arrive together, so the
  // binding runs a single time and its outcome, complete or not, stands for the process.
  static const Advapi routines = [] {
    Advapi bound;
    HMODULE library = LoadLibraryA("advapi32.dll");
    // The table returned here is all null, which complete() reports as false.
    if (library == nullptr) return bound;
    bound.acquire = bind<decltype(bound.acquire)>(library, "CryptAcquireContextA");
    bound.createHash = bind<decltype(bound.createHash)>(library, "CryptCreateHash");
    bound.hashData = bind<decltype(bound.hashData)>(library, "CryptHashData");
    bound.getHashParam = bind<decltype(bound.getHashParam)>(library, "CryptGetHashParam");
    bound.destroyHash = bind<decltype(bound.destroyHash)>(library, "CryptDestroyHash");
    bound.releaseContext = bind<decltype(bound.releaseContext)>(library, "CryptReleaseContext");
    // The base provider's own library, held for the process: every file acquires and releases
    // a context, and without this reference each release unloads the library and the next
    // acquisition loads it again (over ten times the cost of hashing a small file).
    LoadLibraryA("rsaenh.dll");
    return bound;
  }();
  return routines;
}

constexpr const char* kProviderName = "Microsoft Base Cryptographic Provider v1.0";
constexpr DWORD kFirstAttemptFlags = CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET;  // 0xF0000020
constexpr DWORD kSecondAttemptFlags = CRYPT_NEWKEYSET | CRYPT_MACHINE_KEYSET;     // 0x28

class WindowsBaseProvider final : public CryptoProvider {
 public:
  bool acquireContext(Handle* provider) override {
    const Advapi& api = advapi();
    if (!api.complete()) return false;
    HCRYPTPROV context = 0;
    // The second attempt runs when the first fails: CRYPT_VERIFYCONTEXT asks for a context without
    // stored keys, while CRYPT_NEWKEYSET creates a key container, the default one since the name
    // is null. *provider is written only on success.
    if (!api.acquire(&context, nullptr, kProviderName, PROV_RSA_FULL, kFirstAttemptFlags) &&
        !api.acquire(&context, nullptr, kProviderName, PROV_RSA_FULL, kSecondAttemptFlags)) {
      return false;
    }
    *provider = static_cast<Handle>(context);
    return true;
  }

  bool createHash(Handle provider, std::uint32_t algorithm, Handle* hash) override {
    HCRYPTHASH object = 0;
    if (!advapi().createHash(static_cast<HCRYPTPROV>(provider), algorithm, 0, 0, &object)) {
      return false;
    }
    *hash = static_cast<Handle>(object);
    return true;
  }

  bool hashData(Handle hash, const std::uint8_t* data, std::uint32_t length) override {
    return advapi().hashData(static_cast<HCRYPTHASH>(hash), data, length, 0) != FALSE;
  }

  bool getHashSize(Handle hash, std::uint32_t* size) override {
    DWORD value = 0;
    // Carries the room in value on the way in and the bytes written on the way out, so it must
    // start at 4.
    DWORD valueLength = sizeof value;
    if (!advapi().getHashParam(static_cast<HCRYPTHASH>(hash), HP_HASHSIZE,
                               reinterpret_cast<BYTE*>(&value), &valueLength, 0)) {
      return false;
    }
    *size = value;
    return true;
  }

  bool getHashValue(Handle hash, std::uint8_t* buffer, std::uint32_t* length) override {
    // A copy of the caller's capacity goes in and the byte count comes out; *length changes on
    // success alone.
    DWORD written = *length;
    if (!advapi().getHashParam(static_cast<HCRYPTHASH>(hash), HP_HASHVAL, buffer, &written, 0)) {
      return false;
    }
    *length = written;
    return true;
  }

  void destroyHash(Handle hash) override { advapi().destroyHash(static_cast<HCRYPTHASH>(hash)); }

  void releaseContext(Handle provider) override {
    advapi().releaseContext(static_cast<HCRYPTPROV>(provider), 0);
  }
};

}  // namespace

CryptoProvider& systemCryptoProvider() {
  static WindowsBaseProvider provider;
  return provider;
}

}  // namespace tessvar
