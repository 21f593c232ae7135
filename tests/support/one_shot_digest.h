#pragma once
// The reference digest of the tests: libcrypto's digest of a whole message in one call, never
// the engine's own roads.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>

#include "digest/digest_kind.h"

namespace tessvar::testing {

// The uppercase hexadecimal digest of `bytes` by `kind` (EVP_md5(), EVP_sha1(), ...). Any thread.
inline std::string oneShotDigest(const EVP_MD* kind, const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr), 1);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", digest[i]);
    hex += pair;
  }
  return hex;
}

// libcrypto's digest of `kind`, for oneShotDigest. Any thread.
inline const EVP_MD* referenceOf(DigestKind kind) {
  switch (kind) {
    case DigestKind::md5:
      return EVP_md5();
    case DigestKind::sha1:
      return EVP_sha1();
    case DigestKind::sha256:
      break;
  }
  return EVP_sha256();
}

}  // namespace tessvar::testing
