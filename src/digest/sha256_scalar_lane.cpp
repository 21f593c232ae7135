// SHA-256 (FIPS 180-4) of one lane, for the last few messages of a batch on processors without
// the SHA instructions.

#include <bit>

#include "digest/lane_kernel.h"
#include "digest/sha256_constants.h"

namespace tessvar {

// Folds `blocks` consecutive 64-byte blocks from data[0] into a chaining state whose eight words
// lie kLaneStride apart. Each block is expanded into 64 schedule words, run through the rounds and
// added to the state before the next is read; zero blocks leave the state unchanged.
void sha256ScalarLane(std::uint32_t* state, const unsigned char* const* data, std::size_t blocks) {
  using u32 = std::uint32_t;
  const unsigned char* block = data[0];
  for (; blocks > 0; --blocks, block += 64) {
    u32 w[64];
    for (int t = 0; t < 16; ++t) {
      // Widening each byte first keeps the shift by 24 out of signed int; the bytes 61 62 63 80
      // (hex) give 0x61626380 on any host.
      w[t] = u32{block[4 * t]} << 24 | u32{block[4 * t + 1]} << 16 | u32{block[4 * t + 2]} << 8 |
             u32{block[4 * t + 3]};
    }
    for (int t = 16; t < 64; ++t) {
      const u32 s0 = std::rotr(w[t - 15], 7) ^ std::rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
      const u32 s1 = std::rotr(w[t - 2], 17) ^ std::rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
      w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    u32 v[8];
    for (int i = 0; i < 8; ++i) v[i] = state[i * kLaneStride];
    u32 a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5], g = v[6], h = v[7];
    for (int t = 0; t < 64; ++t) {
      const u32 t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                     (g ^ (e & (f ^ g))) + kSha256RoundConstants[t] + w[t];
      const u32 t2 =
          (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) | (c & (a | b)));
      // Shifting from h back to a lets each word take its neighbour's old value; a comes last
      // because b still needs it.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    const u32 result[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) state[i * kLaneStride] = v[i] + result[i];
  }
}

}  // namespace tessvar
