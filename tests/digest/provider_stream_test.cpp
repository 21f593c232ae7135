// The text digests the file reader feeds in pieces (ProviderStream), against known digests.

#include "digest/provider_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "digest/md5_context.h"
#include "failing_backend.h"

namespace tessvar {
namespace {

constexpr const char* kSha1Empty = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
constexpr const char* kMd5Empty = "d41d8cd98f00b204e9800998ecf8427e";

// The digest of `bytes` fed in pieces of `piece` bytes (all at once for 0).
Text streamed(ProviderSession& session, std::uint32_t algorithm, std::string_view bytes,
              std::size_t piece = 0) {
  ProviderStream stream(session, algorithm);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (piece == 0) piece = bytes.size() + 1;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    stream.update(data + at, std::min(piece, bytes.size() - at));
  }
  return stream.finish();
}

TEST(ProviderStreamTest, Fips180Sha1VectorsInAnyPieces) {
  ProviderSession session;
  struct Case {
    std::string message;
    const char* sha1;
  };
  const Case cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {"", kSha1Empty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(streamed(session, kCalgSha1, c.message), c.sha1) << c.message.size();
    // Small pieces must give the same digest.
    EXPECT_EQ(streamed(session, kCalgSha1, c.message, 7), c.sha1) << c.message.size();
  }
}

TEST(ProviderStreamTest, Md5AgreesWithMd5Context) {
  ProviderSession session;
  const std::string content = "The quick brown fox jumps over the lazy dog";
  Md5Context context;
  context.reset();
  context.updateBytes(content);
  context.finish();
  EXPECT_EQ(streamed(session, kCalgMd5, content), context.hexText());
  EXPECT_EQ(streamed(session, kCalgMd5, content, 10), "9e107d9d372bb6826bd81d3542a419d6");
}

// A failed step gives the empty text, never a digest of part of the data; the next file of the
// same session is not touched by it, and every handle of the backend goes with the session.
TEST(ProviderStreamTest, BackendFailuresGiveTheEmptyTextAndReleaseEverything) {
  const std::string data(100, 'y');
  using testing_support::FailingBackend;
  using Fail = FailingBackend::Fail;
  for (Fail fail : {Fail::None, Fail::Open, Fail::SecondUpdate, Fail::Finish}) {
    FailingBackend backend(fail);
    {
      ProviderSession session(backend);
      const Text digest = streamed(session, kCalgMd5, data, 10);
      if (fail == Fail::None) {
        EXPECT_EQ(digest, "46234a6de3b2157d3a9510451b33b619");  // md5sum of 100 "y"
      } else {
        EXPECT_EQ(digest, "") << static_cast<int>(fail);
      }
      if (fail == Fail::SecondUpdate) {
        EXPECT_EQ(streamed(session, kCalgMd5, "abc"), "900150983cd24fb0d6963f7d28e17f72");
      }
    }
    EXPECT_EQ(backend.openDigests, 0) << static_cast<int>(fail);
  }
}

TEST(ProviderStreamTest, Sha256AndUnknownAlgorithms) {
  ProviderSession session;
  EXPECT_EQ(streamed(session, kCalgSha256, "abc", 2),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // CALG_SHA_512 is no kind this program knows.
  EXPECT_EQ(streamed(session, 0x800e, "abc"), "");
}

TEST(ProviderStreamTest, NoBytesGiveTheEmptyMessageDigest) {
  ProviderSession session;
  EXPECT_EQ(streamed(session, kCalgMd5, ""), kMd5Empty);
  EXPECT_EQ(streamed(session, kCalgSha1, ""), kSha1Empty);
}

}  // namespace
}  // namespace tessvar
