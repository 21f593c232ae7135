// The streaming digests, the chunk-stream digests and the many-message digests of every kind
// against digests computed apart from this program (md5sum, sha1sum and sha256sum on Linux,
// over the same bytes), so that the Windows build proves its providers and lanes by them too.

#include "digest/digest_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "digest/chunk_digests.h"
#include "digest/message_digests.h"
#include "failing_backend.h"

namespace tessvar {
namespace {

using testing_support::FailingBackend;

// Byte k of every test message; the expected digests below are of its first `length` bytes.
std::string patternBytes(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t k = 0; k < length; ++k) {
    bytes[k] = static_cast<char>((static_cast<std::uint32_t>(k) * 2654435761u) >> 24);
  }
  return bytes;
}

struct Known {
  std::size_t length;
  const char* md5;
  const char* sha1;
  const char* sha256;

  const char* of(DigestKind kind) const {
    switch (kind) {
      case DigestKind::md5:
        return md5;
      case DigestKind::sha1:
        return sha1;
      case DigestKind::sha256:
        break;
    }
    return sha256;
  }
};

// md5sum, sha1sum and sha256sum of patternBytes(length): around the padding boundaries, a few
// lengths between, and around 1 MiB.
const Known kKnown[] = {
    {0, "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {55, "1eec39e439a0686e0f16143c93e65544", "e7e036d462c840b6d8d00a5a056200c48e92b308",
     "87a26dae81d37e91b25fae7899274e680a048ea44f82b18397b6585c2615c6b7"},
    {56, "99d69c39ec90af2fb1496b6e9c6c764d", "ba20bee37bc324bd95849d903be9173f49f8915b",
     "cd6756cdcd1cf71057f210633c6d13fce8ac4b9f97690b42c0aa28d721e2add5"},
    {63, "6bb048b09bcadbcdfd181977323cdfd0", "a99c0a984b1c4837d91731c8777b091e85ff104d",
     "7be910d529434dd8a31078d25667457b6040c888d64904b25d3ca95f1eae6b16"},
    {64, "e2ea14ec96ad97249814fe4e07e09782", "2dc6bbd1960538a79c4f4e55d9e1c0aa91c5fa0d",
     "51e945469a3948debf6fc154e954fd6623ebbc21da2a3ee5e3ee0264e2cef6f2"},
    {65, "6eefe2eaf8f76d19fb53cbf452e5a331", "a67dc545e2f6e8ac566519cffeadf2904064db15",
     "3c3e113ec16f54924b2c563c7304d9e10ed4d9b54f266fecfbdc63978a14c9b4"},
    {119, "34ec2dd3b6fce7edb56cd76666f819bf", "4978ef272e1dbb722b4d168dfff76e4437f834ad",
     "c9128add91b549276c05fa0088f24600737e4a1eedf505afcc5977acbce20d17"},
    {120, "06365e9cd131eec736e29727ab0608dd", "da1294e323c8b3cd697be9b4cf42d08047b2559a",
     "05bb0826068da152ddc644acf1ebc99edf92eaf9bc41709d94d1f0a8a456764a"},
    {1000, "d2171eede9db55edabb73b9e95e8c0bb", "07bef519eb3f0d63ef6c999d1c7f80c7c404032e",
     "1fc5d253afbcfa513e578376426755539827de93ebb93944a6966de00daa8c2b"},
    {4097, "2fe8769520df8b681cc5e247f6bf5fab", "9dc53c6c02144c9ba67ab061d80e836ca08dbfed",
     "3b4aed39ce4af3750877015c66bbfbc0a50c798c0e1d46f42b984c539092eef2"},
    {77777, "d066df1f6beb8ef830ad8e68fd0b6731", "98ca3c49d57ec3beb1587bd00f53eab877c4b420",
     "10990ac3275ac16c4a99192d858e0739aef0359fbd6d726636cef90e60ad0b75"},
    {1048575, "d3cbbac3504ded3104d3186f6fdcd715", "ac44b4fb730d9b8e9330bfb7ae28bfa3fb85ee72",
     "91d62fd1d08efb015d4df37140653062ebcb5ef5242123ff349bf50e0bca6858"},
    {1048576, "900fad0e36be8d5ba0cb1653208c9f07", "c058519eb9d3e3426bf722e900beaeae7d100081",
     "ca6073392ee71dbd1a2d356c3caa233f8f828ae17f8f8ba8570ee3491be128ab"},
    {1048577, "030183cb4d095748263e646164fbdbda", "67a43da331f6a319735d95c160fffbc25d5d1e3f",
     "dcb817e18265785736568cf5c70d34a3dbb83af4b943e2af23eb3aa28c4c2eaf"},
};

const std::string& longestPattern() {
  static const std::string bytes = patternBytes(1048577);
  return bytes;
}

std::string_view knownMessage(const Known& known) {
  return std::string_view(longestPattern()).substr(0, known.length);
}

// Feeds `bytes` in pieces of 1 to `largest` bytes (all at once for 0) through `feed`.
template <typename Feed>
void feedInPieces(std::string_view bytes, std::size_t largest, std::mt19937& random, Feed feed) {
  if (largest == 0) {
    feed(bytes);
    return;
  }
  std::uniform_int_distribution<std::size_t> size(1, largest);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t take = std::min(size(random), bytes.size() - at);
    feed(bytes.substr(at, take));
    at += take;
  }
}

std::string hexOf(const std::optional<DigestBytes>& digest) {
  return digest ? digest->hex() : "(none)";
}

TEST(DigestStreamTest, EveryKindAgreesWithTheKnownDigestsInAnyPieces) {
  std::mt19937 random(21);
  for (DigestKind kind : kEveryDigestKind) {
    DigestStream stream(kind);  // one stream for every message: begin must start afresh
    for (const Known& known : kKnown) {
      for (std::size_t largest : {0, 1, 63, 64, 65, 4099, 1 << 17}) {
        if (largest == 1 && known.length > 5000) continue;  // byte by byte adds nothing there
        stream.begin();
        feedInPieces(knownMessage(known), largest, random,
                     [&](std::string_view piece) { stream.update(piece); });
        const std::optional<DigestBytes> digest = stream.finish();
        ASSERT_EQ(hexOf(digest), known.of(kind))
            << digestName(kind) << " of " << known.length << " bytes in pieces up to " << largest;
        EXPECT_EQ(digest->kind(), kind);
        EXPECT_EQ(digest->size(), digestSize(kind));
      }
      EXPECT_EQ(hexOf(digestOf(kind, knownMessage(known))), known.of(kind));
    }
  }
}

// The published test vectors of each algorithm (RFC 1321, FIPS 180), fed whole and in pieces of
// seven bytes through one reused stream.
TEST(DigestStreamTest, PublishedVectors) {
  struct Case {
    DigestKind kind;
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {DigestKind::md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {DigestKind::md5, "The quick brown fox jumps over the lazy dog",
       "9e107d9d372bb6826bd81d3542a419d6"},
      {DigestKind::sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {DigestKind::sha1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {DigestKind::sha1, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {DigestKind::sha256, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {DigestKind::sha256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {DigestKind::sha256, std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hexOf(digestOf(c.kind, c.message)), c.digest)
        << digestName(c.kind) << " of " << c.message.size() << " bytes";
    DigestStream stream(c.kind);
    for (int round = 0; round < 2; ++round) {
      stream.begin();
      for (std::size_t at = 0; at < c.message.size(); at += 7) {
        stream.update(std::string_view(c.message).substr(at, 7));
      }
      EXPECT_EQ(hexOf(stream.finish()), c.digest)
          << digestName(c.kind) << " of " << c.message.size() << " bytes in pieces";
    }
  }
}

// A stream never gives a digest of part of a message: after any failed step, or once finished
// and not begun again, finish gives nothing; begin recovers from a digest that cannot restart.
TEST(DigestStreamTest, FailuresGiveNoDigestAndReleaseTheBackend) {
  const Known& known = kKnown[8];
  using Fail = FailingBackend::Fail;
  struct Case {
    Fail fail;
    bool digestGiven;
  };
  for (const Case& c :
       {Case{Fail::None, true}, Case{Fail::Open, false}, Case{Fail::SecondUpdate, false},
        Case{Fail::Finish, false}, Case{Fail::Restart, true}}) {
    FailingBackend backend(c.fail);
    {
      DigestStream stream(DigestKind::sha256, backend);
      if (c.fail == Fail::Restart) stream.begin();  // the first digest cannot restart
      stream.update(knownMessage(known).substr(0, 400));
      stream.update(knownMessage(known).substr(400));
      const std::optional<DigestBytes> digest = stream.finish();
      EXPECT_EQ(digest.has_value(), c.digestGiven) << static_cast<int>(c.fail);
      if (digest) {
        EXPECT_EQ(digest->hex(), known.sha256);
      }
      EXPECT_FALSE(stream.finish().has_value()) << "a finished stream must be begun again";
      // A failed message leaves the next one of the same stream whole.
      if (c.fail == Fail::SecondUpdate) {
        stream.begin();
        stream.update(knownMessage(known));
        EXPECT_EQ(hexOf(stream.finish()), known.sha256);
      }
    }
    EXPECT_EQ(backend.openDigests, 0) << static_cast<int>(c.fail);
  }
}

TEST(DigestStreamTest, BytesOfTheWrongLengthAreRefused) {
  const std::uint8_t bytes[20] = {};
  EXPECT_THROW(DigestBytes(DigestKind::sha256, bytes), std::invalid_argument);
  EXPECT_EQ(DigestBytes(DigestKind::sha1, bytes).hex(), std::string(40, '0'));
}

// The chunk-stream digests: only the wanted kinds, each fed in the same chunks or by kind from
// its own feeder, and reused from message to message.
TEST(ChunkDigestsTest, WantedKindsOfEveryMessage) {
  std::mt19937 random(7);
  ChunkDigests digests;
  const DigestKindSet sets[] = {
      {DigestKind::md5, DigestKind::sha1, DigestKind::sha256},
      {DigestKind::sha256},
      {DigestKind::md5, DigestKind::sha1},
      {},
  };
  for (const DigestKindSet& wanted : sets) {
    for (const Known& known : kKnown) {
      for (bool byKind : {false, true}) {
        digests.begin(wanted);
        if (byKind) {
          for (DigestKind kind : kEveryDigestKind) {
            feedInPieces(knownMessage(known), 70000, random, [&](std::string_view piece) {
              digests.update(kind, piece.data(), piece.size());
            });
          }
        } else {
          feedInPieces(knownMessage(known), 70000, random,
                       [&](std::string_view piece) { digests.update(piece.data(), piece.size()); });
        }
        for (DigestKind kind : kEveryDigestKind) {
          const std::optional<DigestBytes> digest = digests.finish(kind);
          if (wanted.has(kind)) {
            ASSERT_EQ(hexOf(digest), known.of(kind))
                << digestName(kind) << " of " << known.length << (byKind ? " by kind" : "");
          } else {
            EXPECT_FALSE(digest.has_value()) << digestName(kind) << " was not wanted";
          }
        }
      }
    }
  }
}

// A big file's MD5 runs on a thread of its own beside the other digests: each kind fed from its
// own thread gives the same digests.
TEST(ChunkDigestsTest, EachKindFromAThreadOfItsOwn) {
  const Known& known = kKnown[std::size(kKnown) - 1];
  ChunkDigests digests;
  digests.begin({DigestKind::md5, DigestKind::sha1, DigestKind::sha256});
  std::vector<std::thread> feeders;
  for (DigestKind kind : kEveryDigestKind) {
    feeders.emplace_back([&digests, &known, kind] {
      const std::string_view bytes = knownMessage(known);
      for (std::size_t at = 0; at < bytes.size(); at += 65536) {
        const std::string_view piece = bytes.substr(at, 65536);
        digests.update(kind, piece.data(), piece.size());
      }
    });
  }
  for (std::thread& feeder : feeders) feeder.join();
  for (DigestKind kind : kEveryDigestKind) {
    EXPECT_EQ(hexOf(digests.finish(kind)), known.of(kind)) << digestName(kind);
  }
}

// The many-message digests at every level, every kind asked at once, against the known ones;
// the batch holds each known message several times so that the lanes fill.
class DigestMessagesTest : public ::testing::TestWithParam<SimdLevel> {};

TEST_P(DigestMessagesTest, EveryKindOfEveryMessage) {
  if (GetParam() > processorSimdLevel()) GTEST_SKIP() << "the processor lacks this level";
  std::vector<std::string_view> messages;
  std::vector<const Known*> expected;
  for (int round = 0; round < 3; ++round) {
    for (const Known& known : kKnown) {
      messages.push_back(knownMessage(known));
      expected.push_back(&known);
    }
  }
  for (std::size_t count : {std::size_t{1}, std::size_t{5}, messages.size()}) {
    const std::span<const std::string_view> batch(messages.data(), count);
    const MessageDigestLists lists =
        digestMessages(batch, {DigestKind::md5, DigestKind::sha1, DigestKind::sha256}, GetParam());
    for (DigestKind kind : kEveryDigestKind) {
      const std::vector<DigestBytes>& digests = lists[static_cast<std::size_t>(kind)];
      ASSERT_EQ(digests.size(), count);
      for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(digests[i].hex(), expected[i]->of(kind))
            << digestName(kind) << " of " << expected[i]->length << " bytes in a batch of "
            << count;
      }
    }
  }
  std::vector<Sha256Digest> inLanes(messages.size());
  sha256MessagesInLanes(messages, inLanes, GetParam());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    ASSERT_EQ(DigestBytes(DigestKind::sha256, inLanes[i]).hex(), expected[i]->sha256)
        << "SHA-256 in lanes of " << expected[i]->length << " bytes";
  }
  const MessageDigestLists sha256Only = digestMessages(messages, {DigestKind::sha256}, GetParam());
  EXPECT_TRUE(sha256Only[static_cast<std::size_t>(DigestKind::md5)].empty());
  EXPECT_EQ(sha256Only[static_cast<std::size_t>(DigestKind::sha256)].size(), messages.size());
}

INSTANTIATE_TEST_SUITE_P(Levels, DigestMessagesTest,
                         ::testing::Values(SimdLevel::scalar, SimdLevel::avx2, SimdLevel::avx512),
                         [](const auto& info) { return std::string(simdLevelName(info.param)); });

}  // namespace
}  // namespace tessvar
