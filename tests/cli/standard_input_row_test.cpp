// Standard input ("-") is hashed for the digests asked for and no other: the digest meter counts
// the bytes handed to each kind, and the digests match libcrypto's one-shot ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/standard_input_row.h"
#include "digest/digest_meter.h"
#include "support/one_shot_digest.h"
#include "support/temp_dir.h"

namespace tessvar::cli {
namespace {

using testing::oneShotDigest;
using testing::referenceOf;
using testing::TempDir;

// Maps a kind to its option; a kind that is neither MD5 nor SHA-1 falls through to SHA-256.
bool asked(const ConsoleOptions& options, DigestKind kind) {
  return kind == DigestKind::md5    ? options.md5
         : kind == DigestKind::sha1 ? options.sha1
                                    : options.sha256;
}

TEST(StandardInputRow, OnlyTheDigestsAskedForAreComputed) {
  TempDir dir;
  // More than one read's worth, and not a whole number of them.
  std::string bytes(3 * 1024 * 1024 + 77, '\0');
  // The i / 4099 term shifts the pattern as it goes on. With i * 7 alone the bytes would repeat
  // every 256, and a block read twice or out of order could go unnoticed.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4099);
  const std::string path = dir.writeFile("input", bytes);
  // The copy keeps the original input open while freopen puts the test file in its place, so it
  // can be put back at the end.
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  // The third field stays false throughout, and SHA-256 is the fourth. The last set asks for no
  // digest, yet the size must still be counted.
  for (const ConsoleOptions options :
       {ConsoleOptions{true, false, false, false}, ConsoleOptions{false, true, false, false},
        ConsoleOptions{false, false, false, true}, ConsoleOptions{true, false, false, true},
        ConsoleOptions{false, true, false, true}, ConsoleOptions{true, true, false, true},
        ConsoleOptions{false, false, false, false}}) {
    SCOPED_TRACE(std::to_string(options.md5) + std::to_string(options.sha1) +
                 std::to_string(options.sha256));
    // Opening the file anew in each round starts again at its first byte and clears the
    // end-of-file state left by the round before.
    ASSERT_NE(std::freopen(path.c_str(), "rb", stdin), nullptr);
    FileRecord record;
    // The meter runs only around the read, so the reference digests computed below cannot add to
    // its counts.
    startDigestMeterForTests();
    const std::optional<Text> failure = readStandardInputRecord(options, record);
    stopDigestMeterForTests();
    ASSERT_FALSE(failure.has_value()) << *failure;
    EXPECT_EQ(record.size, static_cast<std::int64_t>(bytes.size()));
    const std::array<std::int64_t, kDigestKindCount> fed = digestBytesMetered();
    for (DigestKind kind : kEveryDigestKind) {
      EXPECT_EQ(fed[static_cast<std::size_t>(kind)],
                asked(options, kind) ? static_cast<std::int64_t>(bytes.size()) : 0)
          << digestName(kind);
      if (asked(options, kind)) {
        EXPECT_EQ(record.digest(kind),
                  DigestBytes::fromHex(kind, oneShotDigest(referenceOf(kind), bytes)))
            << digestName(kind);
      } else {
        // A kind not asked for must be absent from the record, not present with some empty value.
        EXPECT_FALSE(record.digest(kind).has_value()) << digestName(kind);
      }
    }
  }
  // Makes descriptor 0 refer to the original input again for whatever runs later in this process.
  ASSERT_EQ(::dup2(saved, STDIN_FILENO), STDIN_FILENO);
  ::close(saved);
}

}  // namespace
}  // namespace tessvar::cli
