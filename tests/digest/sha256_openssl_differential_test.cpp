// SHA-256 on every road of this program (the stream in pieces, the chunk-stream digests, the
// many-message lanes at each level) against OpenSSL's one-shot SHA256 of the whole message, over
// the padding boundaries, lengths around 1 MiB and random lengths.

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>
#include <string>
#include <vector>

#include "digest/chunk_digests.h"
#include "digest/digest_stream.h"
#include "digest/hex_pairs.h"
#include "digest/message_digests.h"

namespace tessvar {
namespace {

std::string oneShotSha256(std::string_view data) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  return formatHexPairs(digest, sizeof digest);
}

// Gives 41 lengths: 17 fixed ones and 24 random ones, of which every fourth may reach 3 MiB. The
// fixed seed makes the list the same on each run.
std::vector<std::size_t> lengths() {
  std::vector<std::size_t> all{0,
                               1,
                               55,
                               56,
                               57,
                               63,
                               64,
                               65,
                               119,
                               120,
                               121,
                               127,
                               128,
                               129,
                               (1 << 20) - 1,
                               1 << 20,
                               (1 << 20) + 1};
  std::mt19937 random(256);
  std::uniform_int_distribution<std::size_t> small(0, 20000);
  std::uniform_int_distribution<std::size_t> large(0, 3 << 20);
  for (int i = 0; i < 24; ++i) all.push_back(i % 4 == 0 ? large(random) : small(random));
  return all;
}

// The views point into buffer, so a copy of this struct would still refer to the buffer of the
// original.
struct Messages {
  std::string buffer;
  std::vector<std::string_view> views;  // at odd offsets of the buffer
  std::vector<std::string> expected;
};

// Built on first use and then shared by all tests and levels, so the data and the OpenSSL digests
// are made only once per process.
const Messages& messages() {
  static const Messages made = [] {
    Messages m;
    std::mt19937_64 random(1);
    // The spare 64 bytes cover the largest offset, 60, before a message of 3 MiB.
    m.buffer.resize((3 << 20) + 64);
    for (char& c : m.buffer) c = static_cast<char>(random());
    std::size_t offset = 0;
    for (std::size_t length : lengths()) {
      // The offset grows by one with each message, so the views start at different alignments.
      m.views.push_back(std::string_view(m.buffer).substr(offset++ % 61, length));
      m.expected.push_back(oneShotSha256(m.views.back()));
    }
    return m;
  }();
  return made;
}

TEST(Sha256DifferentialTest, StreamAndChunkDigestsInAnyPieces) {
  const Messages& all = messages();
  std::mt19937 random(3);
  // Both objects serve every round, so begin must drop all that the previous message left behind.
  DigestStream stream(DigestKind::sha256);
  ChunkDigests chunks;
  for (std::size_t i = 0; i < all.views.size(); ++i) {
    const std::string_view message = all.views[i];
    // The value is the largest piece allowed, and 0 stands for the whole message in one update.
    for (std::size_t largest : {0, 7, 64, 1000, 3 << 20}) {
      stream.begin();
      // MD5 is requested as well, so the SHA-256 result is checked while a second digest takes the
      // same bytes.
      chunks.begin({DigestKind::sha256, DigestKind::md5});
      // For 0 the upper bound becomes 1, because the distribution requires a range that is not
      // reversed; no size is drawn in that case.
      std::uniform_int_distribution<std::size_t> size(1, largest == 0 ? 1 : largest);
      // An empty message gets no update at all, and finish must still give the digest of no bytes.
      for (std::size_t at = 0; at < message.size();) {
        const std::size_t take =
            largest == 0 ? message.size() : std::min(size(random), message.size() - at);
        stream.update(message.substr(at, take));
        chunks.update(message.data() + at, take);
        at += take;
      }
      const std::optional<DigestBytes> streamed = stream.finish();
      const std::optional<DigestBytes> chunked = chunks.finish(DigestKind::sha256);
      // Both results must be present before they are dereferenced below.
      ASSERT_TRUE(streamed && chunked);
      ASSERT_EQ(streamed->hex(), all.expected[i]) << message.size() << " bytes, " << largest;
      ASSERT_EQ(chunked->hex(), all.expected[i]) << message.size() << " bytes, " << largest;
    }
  }
}

class Sha256LanesDifferentialTest : public ::testing::TestWithParam<SimdLevel> {};

TEST_P(Sha256LanesDifferentialTest, EveryMessageOfABatch) {
  if (GetParam() > processorSimdLevel()) GTEST_SKIP() << "the processor lacks this level";
  const Messages& all = messages();
  // The whole batch, and runs shorter than the lanes' minimum; by the chosen road and always in
  // the lanes of the level.
  for (bool inLanes : {false, true}) {
    // The span takes count views without checking, so the batch minimum less one must not exceed
    // the number of messages made, which is 41.
    for (std::size_t count : {all.views.size(), kSha256LaneBatchMinimum - 1, std::size_t{1}}) {
      std::vector<Sha256Digest> digests(count);
      const std::span<const std::string_view> batch(all.views.data(), count);
      if (inLanes) {
        // This call keeps even a single message in the lanes, while sha256Messages may choose
        // another road for short batches. Both must give the same digests.
        sha256MessagesInLanes(batch, digests, GetParam());
      } else {
        sha256Messages(batch, digests, GetParam());
      }
      for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(formatHexPairs(digests[i].data(), digests[i].size()), all.expected[i])
            << all.views[i].size() << " bytes in a batch of " << count
            << (inLanes ? " in lanes" : "");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Sha256LanesDifferentialTest,
                         ::testing::Values(SimdLevel::scalar, SimdLevel::avx2, SimdLevel::avx512),
                         [](const auto& info) { return std::string(simdLevelName(info.param)); });

}  // namespace
}  // namespace tessvar
