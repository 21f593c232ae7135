/*
 * Drives Md5Context through its cycle of reset, updates and finish, and reads the result with
 * hexText. The text is empty until finish, survives later updates and is cleared by the next
 * reset. Known digests check the result for many ways of cutting a message, and other tests look
 * at the raw state block of new, cloned and finished contexts.
 */
#include "digest/md5_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tessvar {
namespace {

struct Vector {
  std::string message;
  const char* digest;
};

// RFC 1321, appendix A.5.
const std::vector<Vector> kRfc1321Suite = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// Starts with a reset, so one context can serve many messages in turn. A piece of 0 means the
// whole message in one call; otherwise substr shortens the last piece to what is left.
std::string digestOf(Md5Context& context, const std::string& message, std::size_t piece) {
  context.reset();
  if (piece == 0) {
    context.updateBytes(message);
  } else {
    for (std::size_t at = 0; at < message.size(); at += piece) {
      context.updateBytes(std::string_view(message).substr(at, piece));
    }
  }
  context.finish();
  return context.hexText();
}

TEST(Md5ContextTest, Rfc1321SuiteInOneCallAndInPieces) {
  Md5Context context;
  for (const Vector& v : kRfc1321Suite) {
    EXPECT_EQ(digestOf(context, v.message, 0), v.digest) << v.message;
    // Sizes around 56 and 64 matter most: the 64-byte block may fill exactly, fall one byte short
    // or run over within a single update.
    for (std::size_t piece : {1, 2, 3, 7, 13, 55, 56, 63, 64, 65}) {
      EXPECT_EQ(digestOf(context, v.message, piece), v.digest) << v.message << " in " << piece;
    }
  }
}

TEST(Md5ContextTest, UpdateRangeTakesTheSameBytes) {
  Md5Context context;
  context.reset();
  const std::string message = "message digest";
  context.updateRange(message.data(), 7);
  context.updateRange(message.data() + 7, static_cast<std::int32_t>(message.size() - 7));
  // Zero and negative lengths must add nothing, or the digest below would differ.
  context.updateRange(message.data(), 0);
  context.updateRange(message.data(), -5);
  context.finish();
  EXPECT_EQ(context.hexText(), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(Md5ContextTest, DigestTextLifecycle) {
  Md5Context context;
  EXPECT_EQ(context.hexText(), "");
  context.reset();
  context.updateBytes("abc");
  EXPECT_EQ(context.hexText(), "") << "no text before finish";
  context.updateBytes("");
  context.finish();
  EXPECT_EQ(context.hexText(), "900150983cd24fb0d6963f7d28e17f72")
      << "an empty update adds nothing";
  EXPECT_EQ(context.hexText(), context.hexText());
  context.updateBytes("more");
  EXPECT_EQ(context.hexText(), "900150983cd24fb0d6963f7d28e17f72") << "updates keep the text";
  context.reset();
  EXPECT_EQ(context.hexText(), "");
  context.finish();
  EXPECT_EQ(context.hexText(), "d41d8cd98f00b204e9800998ecf8427e")
      << "the next message does not depend on the previous one";
}

TEST(Md5ContextTest, CloneIsDeepAndIndependent) {
  Md5Context context;
  context.reset();
  context.updateBytes("ab");
  // Cloned in mid-message: both contexts then take the same last byte separately. Had they shared
  // state, one would have digested "abcc" or been finished twice.
  std::unique_ptr<Md5Context> copy = context.clone();
  context.updateBytes("c");
  context.finish();
  copy->updateBytes("c");
  copy->finish();
  EXPECT_EQ(copy->hexText(), context.hexText());
  // Compares the whole state, not only the digest, so the clone must also match in its counts and
  // buffered bytes.
  EXPECT_EQ(std::memcmp(&copy->block(), &context.block(), sizeof(Md5State)), 0);
}

TEST(Md5ContextTest, NewContextHasAZeroBlock) {
  Md5Context context;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&context.block());
  for (std::size_t i = 0; i < sizeof(Md5State); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

// The own routines only: how the platform's MD5Final leaves the bit count is its own affair.
TEST(Md5ContextTest, FinishLeavesTheDigestInTheBlock) {
  Md5Context context(ownMd5Routines());
  context.reset();
  context.updateBytes("a");
  context.finish();
  const Md5State& block = context.block();
  EXPECT_EQ(block.digest[0], 0x0c);
  EXPECT_EQ(block.digest[15], 0x61);
  // One message byte, 55 bytes of padding and 8 of length make one block of 64 bytes, which is 512
  // bits. The message alone would have left 8.
  EXPECT_EQ(block.bitCount[0], 512u) << "padding and length went through the block";
}

}  // namespace
}  // namespace tessvar
