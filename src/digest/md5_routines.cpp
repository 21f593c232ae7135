// MD5 (RFC 1321), tuned for the length of its dependency chain: each step adds the message word
// and constant before the round function needs the newest chaining word, and the round
// functions take the fewest operations after that word arrives.

#include <bit>
#include <cstring>

#include "digest/lane_kernel.h"
#include "digest/md5_state.h"

namespace tessvar {
namespace {

// Message words, the bit count and the digest are all moved with plain memcpy, so a big-endian
// processor would need byte swaps in load and md5Final.
static_assert(std::endian::native == std::endian::little, "the block holds little-endian words");

using u32 = std::uint32_t;

inline u32 load(const unsigned char* p) {
  u32 word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// F(b,c,d) = d ^ (b & (c ^ d)): c ^ d is ready before b.
#define MD5_F(a, b, c, d, x, k, s) \
  a += (x) + (k);                  \
  a += (d) ^ ((b) & ((c) ^ (d)));  \
  a = std::rotl(a, s) + (b);

// G(b,c,d) = (b & d) | (c & ~d); the two halves share no bits, so an add joins them and the
// part without b is added first.
#define MD5_G(a, b, c, d, x, k, s) \
  a += (x) + (k);                  \
  a += (c) & ~(d);                 \
  a += (b) & (d);                  \
  a = std::rotl(a, s) + (b);

// The inner parentheses matter for speed: c ^ d does not wait for b, the word the preceding step
// produced.
#define MD5_H(a, b, c, d, x, k, s) \
  a += (x) + (k);                  \
  a += (b) ^ ((c) ^ (d));          \
  a = std::rotl(a, s) + (b);

#define MD5_I(a, b, c, d, x, k, s) \
  a += (x) + (k);                  \
  a += (c) ^ ((b) | ~(d));         \
  a = std::rotl(a, s) + (b);

// Processes `blocks` whole 64-byte blocks straight from `data`.
void processBlocks(u32 chain[4], const unsigned char* data, std::size_t blocks) {
  u32 a = chain[0], b = chain[1], c = chain[2], d = chain[3];
  for (; blocks > 0; --blocks, data += 64) {
    const u32 x0 = load(data), x1 = load(data + 4), x2 = load(data + 8), x3 = load(data + 12);
    const u32 x4 = load(data + 16), x5 = load(data + 20), x6 = load(data + 24);
    const u32 x7 = load(data + 28), x8 = load(data + 32), x9 = load(data + 36);
    const u32 x10 = load(data + 40), x11 = load(data + 44), x12 = load(data + 48);
    const u32 x13 = load(data + 52), x14 = load(data + 56), x15 = load(data + 60);
    const u32 aa = a, bb = b, cc = c, dd = d;

    // The letters rotate by one place per step so that no values are moved: the step that writes a
    // is followed by one that writes d and reads a as its newest word. After 16 steps, a multiple
    // of four, the letters are back in their first places.
    MD5_F(a, b, c, d, x0, 0xd76aa478, 7)
    MD5_F(d, a, b, c, x1, 0xe8c7b756, 12)
    MD5_F(c, d, a, b, x2, 0x242070db, 17)
    MD5_F(b, c, d, a, x3, 0xc1bdceee, 22)
    MD5_F(a, b, c, d, x4, 0xf57c0faf, 7)
    MD5_F(d, a, b, c, x5, 0x4787c62a, 12)
    MD5_F(c, d, a, b, x6, 0xa8304613, 17)
    MD5_F(b, c, d, a, x7, 0xfd469501, 22)
    MD5_F(a, b, c, d, x8, 0x698098d8, 7)
    MD5_F(d, a, b, c, x9, 0x8b44f7af, 12)
    MD5_F(c, d, a, b, x10, 0xffff5bb1, 17)
    MD5_F(b, c, d, a, x11, 0x895cd7be, 22)
    MD5_F(a, b, c, d, x12, 0x6b901122, 7)
    MD5_F(d, a, b, c, x13, 0xfd987193, 12)
    MD5_F(c, d, a, b, x14, 0xa679438e, 17)
    MD5_F(b, c, d, a, x15, 0x49b40821, 22)

    MD5_G(a, b, c, d, x1, 0xf61e2562, 5)
    MD5_G(d, a, b, c, x6, 0xc040b340, 9)
    MD5_G(c, d, a, b, x11, 0x265e5a51, 14)
    MD5_G(b, c, d, a, x0, 0xe9b6c7aa, 20)
    MD5_G(a, b, c, d, x5, 0xd62f105d, 5)
    MD5_G(d, a, b, c, x10, 0x02441453, 9)
    MD5_G(c, d, a, b, x15, 0xd8a1e681, 14)
    MD5_G(b, c, d, a, x4, 0xe7d3fbc8, 20)
    MD5_G(a, b, c, d, x9, 0x21e1cde6, 5)
    MD5_G(d, a, b, c, x14, 0xc33707d6, 9)
    MD5_G(c, d, a, b, x3, 0xf4d50d87, 14)
    MD5_G(b, c, d, a, x8, 0x455a14ed, 20)
    MD5_G(a, b, c, d, x13, 0xa9e3e905, 5)
    MD5_G(d, a, b, c, x2, 0xfcefa3f8, 9)
    MD5_G(c, d, a, b, x7, 0x676f02d9, 14)
    MD5_G(b, c, d, a, x12, 0x8d2a4c8a, 20)

    MD5_H(a, b, c, d, x5, 0xfffa3942, 4)
    MD5_H(d, a, b, c, x8, 0x8771f681, 11)
    MD5_H(c, d, a, b, x11, 0x6d9d6122, 16)
    MD5_H(b, c, d, a, x14, 0xfde5380c, 23)
    MD5_H(a, b, c, d, x1, 0xa4beea44, 4)
    MD5_H(d, a, b, c, x4, 0x4bdecfa9, 11)
    MD5_H(c, d, a, b, x7, 0xf6bb4b60, 16)
    MD5_H(b, c, d, a, x10, 0xbebfbc70, 23)
    MD5_H(a, b, c, d, x13, 0x289b7ec6, 4)
    MD5_H(d, a, b, c, x0, 0xeaa127fa, 11)
    MD5_H(c, d, a, b, x3, 0xd4ef3085, 16)
    MD5_H(b, c, d, a, x6, 0x04881d05, 23)
    MD5_H(a, b, c, d, x9, 0xd9d4d039, 4)
    MD5_H(d, a, b, c, x12, 0xe6db99e5, 11)
    MD5_H(c, d, a, b, x15, 0x1fa27cf8, 16)
    MD5_H(b, c, d, a, x2, 0xc4ac5665, 23)

    MD5_I(a, b, c, d, x0, 0xf4292244, 6)
    MD5_I(d, a, b, c, x7, 0x432aff97, 10)
    MD5_I(c, d, a, b, x14, 0xab9423a7, 15)
    MD5_I(b, c, d, a, x5, 0xfc93a039, 21)
    MD5_I(a, b, c, d, x12, 0x655b59c3, 6)
    MD5_I(d, a, b, c, x3, 0x8f0ccc92, 10)
    MD5_I(c, d, a, b, x10, 0xffeff47d, 15)
    MD5_I(b, c, d, a, x1, 0x85845dd1, 21)
    MD5_I(a, b, c, d, x8, 0x6fa87e4f, 6)
    MD5_I(d, a, b, c, x15, 0xfe2ce6e0, 10)
    MD5_I(c, d, a, b, x6, 0xa3014314, 15)
    MD5_I(b, c, d, a, x13, 0x4e0811a1, 21)
    MD5_I(a, b, c, d, x4, 0xf7537e82, 6)
    MD5_I(d, a, b, c, x11, 0xbd3af235, 10)
    MD5_I(c, d, a, b, x2, 0x2ad7d2bb, 15)
    MD5_I(b, c, d, a, x9, 0xeb86d391, 21)

    a += aa;
    b += bb;
    c += cc;
    d += dd;
  }
  // The chain stays in locals across blocks and is stored once; with blocks == 0 it is written
  // back unchanged.
  chain[0] = a;
  chain[1] = b;
  chain[2] = c;
  chain[3] = d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

// inputBlock and digest keep their old bytes: a bit count of zero means that nothing in the buffer
// counts as received.
void md5Init(Md5State* block) {
  block->bitCount[0] = 0;
  block->bitCount[1] = 0;
  block->chainState[0] = 0x67452301;
  block->chainState[1] = 0xefcdab89;
  block->chainState[2] = 0x98badcfe;
  block->chainState[3] = 0x10325476;
}

void md5Update(Md5State* block, const unsigned char* data, unsigned int length) {
  if (length == 0) return;
  // The fill level of the buffer is derived, not stored: after 100 bytes the count is 800 bits,
  // and (800 >> 3) & 63 = 36. The low word suffices, since the high word only adds multiples of
  // 2^32 bits.
  std::size_t buffered = (block->bitCount[0] >> 3) & 63;
  const std::uint64_t bits =
      (static_cast<std::uint64_t>(block->bitCount[1]) << 32 | block->bitCount[0]) +
      (static_cast<std::uint64_t>(length) << 3);
  // The 64-bit sum carries between the halves: a low word of 0xfffffff8 plus one byte gives a low
  // word of 0 and raises the high word by 1.
  block->bitCount[0] = static_cast<u32>(bits);
  block->bitCount[1] = static_cast<u32>(bits >> 32);

  std::size_t left = length;
  // Buffered bytes come first in the message, so their block must be completed before data is
  // hashed directly. With 36 buffered and 100 new bytes, 28 fill the block, 64 are processed in
  // place and 8 are kept.
  if (buffered != 0) {
    const std::size_t take = left < 64 - buffered ? left : 64 - buffered;
    std::memcpy(block->inputBlock + buffered, data, take);
    data += take;
    left -= take;
    buffered += take;
    if (buffered < 64) return;
    processBlocks(block->chainState, block->inputBlock, 1);
  }
  const std::size_t whole = left / 64;
  if (whole != 0) {
    processBlocks(block->chainState, data, whole);
    data += whole * 64;
    left -= whole * 64;
  }
  // No buffered bytes are pending here, so the tail starts at offset 0, matching the fill level
  // that the updated count gives next time.
  if (left != 0) std::memcpy(block->inputBlock, data, left);
}

void md5Final(Md5State* block) {
  unsigned char lengthBytes[8];
  // The length must be saved before padding, because md5Update adds the padding to bitCount as
  // well.
  std::memcpy(lengthBytes, block->bitCount, sizeof lengthBytes);
  const std::size_t buffered = (block->bitCount[0] >> 3) & 63;
  // Pads to 56 bytes modulo 64, leaving room for the length: 3 buffered bytes take 53, while 60
  // take 60 and run into a second block. At exactly 56 it is 64, the whole of kPadding, so the
  // 0x80 byte always goes in.
  const std::size_t padLength = buffered < 56 ? 56 - buffered : 120 - buffered;
  static const unsigned char kPadding[64] = {0x80};
  md5Update(block, kPadding, static_cast<unsigned int>(padLength));
  // These 8 bytes complete the last block, so the chain is final before it is copied out.
  md5Update(block, lengthBytes, 8);
  std::memcpy(block->digest, block->chainState, sizeof block->digest);
}

}  // namespace

void md5ScalarLane(std::uint32_t* state, const unsigned char* const* data, std::size_t blocks) {
  // The words of lane 0 lie 64 apart, so they are gathered for processBlocks and scattered back;
  // the words of other lanes stay untouched.
  u32 chain[4] = {state[0], state[kLaneStride], state[2 * kLaneStride], state[3 * kLaneStride]};
  processBlocks(chain, data[0], blocks);
  for (std::size_t w = 0; w < 4; ++w) state[w * kLaneStride] = chain[w];
}

const Md5Routines& ownMd5Routines() {
  static const Md5Routines routines{md5Init, md5Update, md5Final};
  return routines;
}

}  // namespace tessvar
