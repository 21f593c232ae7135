/*
 * Runs digestFileWithProvider on files in a temporary folder and compares the returned hex text
 * with known digests or with Md5Context. A recording progress bar captures the positions shown,
 * and a backend that fails on demand drives the error paths. Two outcomes are kept apart
 * throughout: reading no bytes gives the digest of the empty message, while an unreadable file, an
 * unknown algorithm or a failed backend step gives the empty text.
 */
#include "digest/file_digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest/md5_context.h"
#include "failing_backend.h"
#include "support/temp_dir.h"

namespace tessvar {
namespace {

using testing::TempDir;

constexpr const char* kSha1Empty = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
constexpr const char* kMd5Empty = "d41d8cd98f00b204e9800998ecf8427e";

class RecordingBar : public ProgressBar {
 public:
  void setPosition(std::int32_t percent) override { positions.push_back(percent); }
  std::vector<std::int32_t> positions;
};

TEST(DigestFileTest, Fips180Sha1VectorsThroughFiles) {
  TempDir dir;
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
    const std::string path = dir.writeFile("vector", c.message);
    EXPECT_EQ(digestFileWithProvider(path, kCalgSha1), c.sha1) << c.message.size();
    // Small chunks must give the same digest.
    EXPECT_EQ(digestFileWithProvider(path, kCalgSha1, nullptr, 7), c.sha1) << c.message.size();
  }
}

TEST(DigestFileTest, DefaultAlgorithmIsMd5AndAgreesWithMd5Context) {
  TempDir dir;
  const std::string content = "The quick brown fox jumps over the lazy dog";
  const std::string path = dir.writeFile("fox", content);
  Md5Context context;
  context.reset();
  context.updateBytes(content);
  context.finish();
  EXPECT_EQ(digestFileWithProvider(path), context.hexText());
  // The fixed text catches a fault that both implementations might share.
  EXPECT_EQ(digestFileWithProvider(path), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(DigestFileTest, ProgressGivesOnePositionPerChunk) {
  TempDir dir;
  struct Case {
    const char* what;
    std::size_t size;
    std::int32_t chunkSize;
    std::vector<std::int32_t> positions;
  };
  // Positions are whole percents of the bytes read so far, rounded down. Ten bytes in chunks of 4
  // pass 4, 8 and 10 bytes, hence 40, 80 and 100. With one byte more than a chunk, 4194304 of
  // 4194305 is just under 100 percent and shows as 99. An empty file shows no position at all.
  const Case cases[] = {
      {"empty file", 0, kProviderChunkSize, {}},
      {"exactly one chunk", 4194304, kProviderChunkSize, {100}},
      {"one byte more", 4194305, kProviderChunkSize, {99, 100}},
      {"three small chunks", 10, 4, {40, 80, 100}},
      {"chunk size zero reads nothing", 10, 0, {}},
      {"negative chunk size reads nothing", 10, -1, {}},
  };
  for (const Case& c : cases) {
    const std::string path = dir.writeFile("data", std::string(c.size, 'x'));
    RecordingBar bar;
    const Text digest = digestFileWithProvider(path, kCalgSha1, &bar, c.chunkSize);
    EXPECT_EQ(bar.positions, c.positions) << c.what;
    EXPECT_EQ(digest.size(), 40u) << c.what;
    // A chunk size of zero or less is no failure: the ten bytes stay unread and the result is the
    // digest of no data.
    if (c.size == 0 || c.chunkSize <= 0) {
      EXPECT_EQ(digest, kSha1Empty) << c.what;
    }
  }
}

TEST(DigestFileTest, FilesThatCannotBeReadGiveTheEmptyText) {
  TempDir dir;
  RecordingBar bar;
  // One bar serves all the calls, so the check at the end proves that none of them showed a
  // position.
  EXPECT_EQ(digestFileWithProvider(dir.pathOf("missing"), kCalgSha1, &bar), "");
  EXPECT_EQ(digestFileWithProvider("", kCalgSha1, &bar), "");
#ifndef _WIN32
  // A folder opens on Linux but every read of it fails.
  EXPECT_EQ(digestFileWithProvider(dir.path().string(), kCalgSha1, &bar), "");
#endif
  EXPECT_TRUE(bar.positions.empty());
}

TEST(DigestFileTest, BackendFailuresGiveTheEmptyTextAndReleaseEverything) {
  TempDir dir;
  const std::string path = dir.writeFile("data", std::string(100, 'y'));
  using testing_support::FailingBackend;
  using Fail = FailingBackend::Fail;
  // The 100 bytes go in as ten chunks of 10. With SecondUpdate the first chunk is shown as 10
  // percent and the second is refused, so 10 stays the only position.
  for (Fail fail : {Fail::None, Fail::Open, Fail::SecondUpdate, Fail::Finish}) {
    FailingBackend backend(fail);
    RecordingBar bar;
    const Text digest = digestFileWithProvider(path, kCalgMd5, &bar, 10, backend);
    if (fail == Fail::None) {
      EXPECT_EQ(digest.size(), 32u);
    } else {
      EXPECT_EQ(digest, "") << static_cast<int>(fail);
    }
    // The backend is still alive here, so a nonzero count would mean that the call returned
    // without destroying its digest.
    EXPECT_EQ(backend.openDigests, 0) << static_cast<int>(fail);
    // A refused chunk ends the reading: nothing more is read or shown.
    if (fail == Fail::SecondUpdate) {
      EXPECT_EQ(bar.positions, std::vector<std::int32_t>{10});
    }
  }
}

TEST(DigestFileTest, Sha256AndUnknownAlgorithms) {
  TempDir dir;
  const std::string path = dir.writeFile("abc", "abc");
  EXPECT_EQ(digestFileWithProvider(path, kCalgSha256, nullptr, 2),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(digestBytesWithProvider("abc", kCalgSha256),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // CALG_SHA_512 is no kind this program knows.
  EXPECT_EQ(digestFileWithProvider(path, 0x800e), "");
}

TEST(DigestFileTest, EmptyFileGivesTheEmptyMessageDigest) {
  TempDir dir;
  const std::string path = dir.writeFile("empty", "");
  EXPECT_EQ(digestFileWithProvider(path), kMd5Empty);
  EXPECT_EQ(digestFileWithProvider(path, kCalgSha1), kSha1Empty);
}

}  // namespace
}  // namespace tessvar
