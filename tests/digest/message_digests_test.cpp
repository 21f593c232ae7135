// The lane digests against the single-stream ones (Md5Context, the provider's SHA-1 and SHA-256) at
// every vector level this processor runs, on batches whose messages end at different times.

#include "digest/message_digests.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "digest/digest_stream.h"
#include "digest/hex_pairs.h"
#include "digest/lane_kernel.h"
#include "digest/md5_context.h"

namespace tessvar {
namespace {

std::string md5Reference(std::string_view bytes) {
  Md5Context context;
  context.reset();
  context.updateBytes(bytes);
  context.finish();
  return context.hexText();
}

// The digest of `bytes` through the one streaming interface, as text; empty when it fails.
std::string streamReference(DigestKind kind, std::string_view bytes) {
  const std::optional<DigestBytes> digest = digestOf(kind, bytes);
  return digest ? digest->hex() : std::string();
}

std::string randomBytes(std::mt19937_64& random, std::size_t length) {
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Runs each test once per vector level given at the instantiation below. The level is passed to
// the functions under test explicitly, so the result does not depend on the level active in the
// process.
class MessageDigestsTest : public ::testing::TestWithParam<SimdLevel> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no level above the processor's is ever
    // asked for.
    if (GetParam() > processorSimdLevel()) GTEST_SKIP() << "the processor lacks this level";
  }

  // Every digest of every message against the references, in one batch each.
  void expectBothDigests(const std::vector<std::string>& owned) {
    // The views borrow from the strings of the caller, which stay alive until the call returns.
    std::vector<std::string_view> messages(owned.begin(), owned.end());
    expectBothDigests(messages);
  }

  void expectBothDigests(const std::vector<std::string_view>& messages) {
    // The outputs are sized to the batch beforehand, since the functions fill them in place and
    // refuse a span whose size differs from the number of messages.
    std::vector<Md5Digest> md5(messages.size());
    std::vector<Sha1Digest> sha1(messages.size());
    std::vector<Sha256Digest> sha256(messages.size());
    md5Messages(messages, md5, GetParam());
    sha1Messages(messages, sha1, GetParam());
    sha256Messages(messages, sha256, GetParam());
    for (std::size_t i = 0; i < messages.size(); ++i) {
      // A failed ASSERT leaves only this helper, not the test that called it, so a loop in the
      // test goes on with its next batch.
      ASSERT_EQ(formatHexPairs(md5[i].data(), md5[i].size()), md5Reference(messages[i]))
          << "MD5 of message " << i << ", " << messages[i].size() << " bytes";
      ASSERT_EQ(formatHexPairs(sha1[i].data(), sha1[i].size()),
                streamReference(DigestKind::sha1, messages[i]))
          << "SHA-1 of message " << i << ", " << messages[i].size() << " bytes";
      ASSERT_EQ(formatHexPairs(sha256[i].data(), sha256[i].size()),
                streamReference(DigestKind::sha256, messages[i]))
          << "SHA-256 of message " << i << ", " << messages[i].size() << " bytes";
    }
  }
};

// Each message its own allocation, so that a read past a message's end meets the sanitizer.
TEST_P(MessageDigestsTest, EveryLengthUpTo300InOneBatch) {
  std::mt19937_64 random(15);
  std::vector<std::string> messages;
  // The 301 messages take from one to five blocks with padding: 300 bytes and at least 9 of
  // padding need 320. Lanes therefore finish at different times and have to take up new messages.
  for (std::size_t length = 0; length <= 300; ++length) {
    messages.push_back(randomBytes(random, length));
  }
  expectBothDigests(messages);
}

// Batches sized around the lane counts, every message ending within a padding boundary.
TEST_P(MessageDigestsTest, BatchesAroundLaneWidthsAndPaddingBoundaries) {
  const std::size_t boundaries[] = {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 121, 127, 128, 129};
  std::mt19937_64 random(55);
  for (std::size_t count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 33, 64, 65, 200}) {
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < count; ++i) {
      // Steps of 5 through 14 boundaries visit all of them in any 14 messages in a row, as 5 and
      // 14 share no factor. The count shifts the start: a batch of 3 takes entries 3, 8 and 13,
      // which are lengths 56, 119 and 129.
      messages.push_back(randomBytes(random, boundaries[(i * 5 + count) % std::size(boundaries)]));
    }
    SCOPED_TRACE(testing::Message() << count << " messages");
    expectBothDigests(messages);
  }
}

// Long and short messages mixed, so that lanes refill while others are deep in a message; the
// views start at odd offsets of one buffer.
TEST_P(MessageDigestsTest, RandomLengthsUpToOneMebibyte) {
  std::mt19937_64 random(1 << 20);
  // The 64 spare bytes leave room for the largest offset, 63, before a message of full length.
  // Without them substr would quietly shorten the message.
  const std::string buffer = randomBytes(random, (1 << 20) + 64);
  std::uniform_int_distribution<std::size_t> longLength(0, 1 << 20);
  std::uniform_int_distribution<std::size_t> shortLength(0, 2000);
  std::uniform_int_distribution<std::size_t> offset(0, 63);
  std::vector<std::string_view> messages;
  for (int i = 0; i < 150; ++i) {
    // Every tenth message may be long, 15 of the 150, so short ones keep ending beside them.
    const std::size_t length = i % 10 == 0 ? longLength(random) : shortLength(random);
    messages.push_back(std::string_view(buffer).substr(offset(random), length));
  }
  // Random draws may miss the maximum, so one message of exactly 1 MiB is added.
  messages.push_back(std::string_view(buffer).substr(1, 1 << 20));
  expectBothDigests(messages);
}

TEST_P(MessageDigestsTest, EqualMessagesGiveEqualDigestsAndEmptyBatchesNothing) {
  // Here all messages end together: 16384 bytes are 256 whole blocks, and the padding takes a
  // block of its own.
  const std::vector<std::string> same(40, std::string(16384, 'x'));
  expectBothDigests(same);
  std::vector<std::string_view> none;
  std::vector<Md5Digest> noDigests;
  md5Messages(none, noDigests, GetParam());
  EXPECT_TRUE(noDigests.empty());
}

TEST_P(MessageDigestsTest, MismatchedSpansAreRefused) {
  const std::vector<std::string_view> messages{"a", "b"};
  // For two messages, these outputs are one too short, one too long and empty. Each must throw
  // rather than be filled in part.
  std::vector<Md5Digest> md5(1);
  std::vector<Sha1Digest> sha1(3);
  std::vector<Sha256Digest> sha256(0);
  EXPECT_THROW(md5Messages(messages, md5, GetParam()), std::invalid_argument);
  EXPECT_THROW(sha1Messages(messages, sha1, GetParam()), std::invalid_argument);
  EXPECT_THROW(sha256Messages(messages, sha256, GetParam()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Levels, MessageDigestsTest,
                         ::testing::Values(SimdLevel::scalar, SimdLevel::avx2, SimdLevel::avx512),
                         [](const auto& info) { return std::string(simdLevelName(info.param)); });

// Every kernel against the portable block function, lanes starting from different states.
TEST(LaneKernelTest, EveryKernelAgreesWithThePortableOne) {
  // One hash with the number of 32-bit words in its state, its one-lane reference function and the
  // kernels to be compared with it.
  struct Family {
    const char* name;
    std::size_t words;
    LaneKernelFunction portable;
    std::vector<LaneKernel> kernels;
  };
  std::vector<Family> families{{"MD5", 4, md5ScalarLane, {}},
                               {"SHA-1", 5, sha1ScalarLane, {}},
                               {"SHA-256", 8, sha256ScalarLane, {}}};
  const auto add = [](Family& family, std::span<const LaneKernel> kernels) {
    family.kernels.insert(family.kernels.end(), kernels.begin(), kernels.end());
  };
  // Kernels are collected only for levels the processor has, since running the others would
  // execute instructions it does not know.
  if (processorSimdLevel() >= SimdLevel::avx2) {
    add(families[0], md5Avx2Kernels());
    add(families[1], sha1Avx2Kernels());
    add(families[2], sha256Avx2Kernels());
  }
  if (processorSimdLevel() >= SimdLevel::avx512) {
    add(families[0], md5Avx512Kernels());
    add(families[1], sha1Avx512Kernels());
    add(families[2], sha256Avx512Kernels());
  }
  // These kernels take one lane each and depend on a processor feature that is asked for apart
  // from the vector level.
  if (processorHasShaExtensions()) {
    families[1].kernels.push_back({1, sha1ShaExtensionsLane});
    families[2].kernels.push_back({1, sha256ShaExtensionsLane});
  }
  std::mt19937_64 random(3);
  constexpr std::size_t kBlocks = 3;
  for (const Family& family : families) {
    for (const LaneKernel& kernel : family.kernels) {
      std::vector<std::string> blocks;
      std::vector<const unsigned char*> data;
      // Word w of lane n lies at w * kLaneStride + n, whatever the kernel's width. The buffer has
      // room for the largest state and the full stride, so it fits every kernel.
      std::vector<std::uint32_t> state(kMaxLaneWords * kLaneStride), expected;
      // Random starting states differ from lane to lane, so a kernel that mixed up lanes or
      // assumed the standard initial values would show.
      for (std::uint32_t& word : state) word = static_cast<std::uint32_t>(random());
      for (std::size_t lane = 0; lane < kernel.width; ++lane) {
        blocks.push_back(randomBytes(random, 64 * kBlocks));
        data.push_back(reinterpret_cast<const unsigned char*>(blocks.back().data()));
      }
      expected = state;
      for (std::size_t lane = 0; lane < kernel.width; ++lane) {
        // The reference runs one lane at a time. Moving the state pointer by the lane number is
        // enough, because the words of a lane stay kLaneStride apart.
        family.portable(expected.data() + lane, &data[lane], kBlocks);
      }
      kernel.run(state.data(), data.data(), kBlocks);
      for (std::size_t lane = 0; lane < kernel.width; ++lane) {
        // Only the words of this hash and the lanes of this kernel are compared; the rest of the
        // buffer is not checked.
        for (std::size_t w = 0; w < family.words; ++w) {
          ASSERT_EQ(state[w * kLaneStride + lane], expected[w * kLaneStride + lane])
              << family.name << " kernel of " << kernel.width << " lanes, lane " << lane;
        }
      }
    }
  }
}

// The setting may lower the level, never raise it above the processor's, and a name it does
// not know changes nothing.
TEST(SimdLevelTest, SettingLowersTheProcessorsLevelOnly) {
  using enum SimdLevel;
  struct Case {
    const char* setting;
    SimdLevel processor;
    SimdLevel expected;
  };
  // Names must match exactly: "AVX2" in capitals, "avx512 " with a space behind it and the empty
  // text all leave the processor's level as it is. Asking for avx512 on an avx2 processor gives
  // avx2.
  const Case cases[] = {
      {nullptr, avx512, avx512},  {"scalar", avx512, scalar}, {"avx2", avx512, avx2},
      {"avx512", avx512, avx512}, {"avx512", avx2, avx2},     {"avx2", scalar, scalar},
      {"AVX2", avx512, avx512},   {"", avx2, avx2},           {"avx512 ", avx512, avx512},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(simdLevelFromSetting(c.setting, c.processor), c.expected)
        << (c.setting ? c.setting : "(unset)") << " on " << simdLevelName(c.processor);
  }
  // The active level may differ between machines and settings, so only its upper bound can be
  // tested.
  EXPECT_LE(activeSimdLevel(), processorSimdLevel());
}

}  // namespace
}  // namespace tessvar
