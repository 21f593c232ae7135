// SHA-1 (FIPS 180-4) of one lane, for the last few messages of a batch, where a vector kernel
// would mostly hash empty lanes.

#include <bit>

#include "digest/lane_kernel.h"

namespace tessvar {

// Takes the same arguments as the vector kernels but touches lane 0 only: data[0], and state words
// that lie kLaneStride apart.
void sha1ScalarLane(std::uint32_t* state, const unsigned char* const* data, std::size_t blocks) {
  using u32 = std::uint32_t;
  const unsigned char* block = data[0];
  for (; blocks > 0; --blocks, block += 64) {
    u32 w[80];
    for (int t = 0; t < 16; ++t) {
      // Widening to unsigned first keeps a byte of 0x80 or more from being shifted into the sign
      // bit of int.
      w[t] = u32{block[4 * t]} << 24 | u32{block[4 * t + 1]} << 16 | u32{block[4 * t + 2]} << 8 |
             u32{block[4 * t + 3]};
    }
    for (int t = 16; t < 80; ++t) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    u32 a = state[0], b = state[kLaneStride], c = state[2 * kLaneStride];
    u32 d = state[3 * kLaneStride], e = state[4 * kLaneStride];
    for (int t = 0; t < 80; ++t) {
      u32 f, k;
      if (t < 20) {
        f = d ^ (b & (c ^ d));
        k = 0x5a827999;
      } else if (t < 40) {
        f = b ^ c ^ d;
        k = 0x6ed9eba1;
      } else if (t < 60) {
        f = (b & c) | (d & (b | c));
        k = 0x8f1bbcdc;
      } else {
        f = b ^ c ^ d;
        k = 0xca62c1d6;
      }
      // Computed before the words move, as it needs all five old values; the moves then run from e
      // back to a so that each word is read before it is overwritten.
      const u32 next = std::rotl(a, 5) + f + e + k + w[t];
      e = d;
      d = c;
      c = std::rotl(b, 30);
      b = a;
      a = next;
    }
    state[0] += a;
    state[kLaneStride] += b;
    state[2 * kLaneStride] += c;
    state[3 * kLaneStride] += d;
    state[4 * kLaneStride] += e;
  }
}

}  // namespace tessvar
