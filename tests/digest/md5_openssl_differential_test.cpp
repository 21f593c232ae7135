// Md5Context against OpenSSL's MD5 on random data of many lengths, fed in many piece sizes.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "digest/hex_pairs.h"
#include "digest/md5_context.h"
#include "digest/message_digests.h"

namespace tessvar {
namespace {

// The reference value, computed in one call so that it does not depend on how the data is cut.
std::string opensslMd5(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
  return formatHexPairs(digest, length);
}

TEST(Md5DifferentialTest, AgreesWithOpenSsl) {
  // A fixed seed repeats the same data and cuts on every run, so a failure can be reproduced.
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> byte(0, 255);
  Md5Context context;
  // Padding needs at least 9 bytes, so 55 still fits one block and 56 spills into a second; 119
  // and 120 do the same one block later.
  for (std::size_t length :
       {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096, 65537, 1 << 20}) {
    std::string data(length, '\0');
    for (char& c : data) c = static_cast<char>(byte(random));
    const std::string expected = opensslMd5(data);
    for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{17},
                              std::size_t{64}, std::size_t{100}, std::size_t{4099}}) {
      if (piece == 1 && length > 4096) continue;  // a byte at a time is slow and adds nothing
      context.reset();
      if (piece == 0) {
        context.updateBytes(data);
      } else {
        // Piece is only the upper limit here. Each cut is drawn from 1 to piece, so the loop
        // always advances, and the last one is clipped to the bytes left.
        std::uniform_int_distribution<std::size_t> jitter(1, piece);
        for (std::size_t at = 0; at < length;) {
          const std::size_t take = std::min(jitter(random), length - at);
          context.updateBytes(std::string_view(data).substr(at, take));
          at += take;
        }
      }
      context.finish();
      ASSERT_EQ(context.hexText(), expected) << "length " << length << " pieces " << piece;
    }
  }
}

// The lanes at every level the processor runs, on one batch of random lengths.
TEST(Md5DifferentialTest, LanesAgreeWithOpenSsl) {
  std::mt19937_64 random(56);
  std::uniform_int_distribution<std::size_t> length(0, 70000);
  std::vector<std::string> owned;
  for (std::size_t i = 0; i < 130; ++i) {
    // The first ten messages have lengths 119 to 128, around the end of the second block; the
    // other 120 are random.
    std::string data(i < 10 ? 119 + i : length(random), '\0');
    for (char& c : data) c = static_cast<char>(random());
    owned.push_back(std::move(data));
  }
  // Views are taken only after the last push_back, because growth of the vector may move the
  // strings they point into.
  const std::vector<std::string_view> messages(owned.begin(), owned.end());
  for (SimdLevel level : {SimdLevel::scalar, SimdLevel::avx2, SimdLevel::avx512}) {
    if (level > processorSimdLevel()) continue;
    std::vector<Md5Digest> digests(messages.size());
    md5Messages(messages, digests, level);
    for (std::size_t i = 0; i < owned.size(); ++i) {
      ASSERT_EQ(formatHexPairs(digests[i].data(), digests[i].size()), opensslMd5(owned[i]))
          << simdLevelName(level) << ", " << owned[i].size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace tessvar
