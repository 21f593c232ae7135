// SHA-256 of 16 lanes per 512-bit register, several registers interleaved. The message
// schedule is kept as a ring of sixteen words per lane.

#include <array>

#include "digest/lane_kernel.h"
#include "digest/lane_vectors.h"
#include "digest/sha256_constants.h"
#include "digest/sha256_round_table.h"
#include "digest/simd_target.h"

namespace tessvar {
namespace {

// vpternlogd truth tables: the exclusive or of three, choose, majority.
constexpr int kXor3 = 0x96;
// The upper four bits, 1100, answer for a first input of 1 and repeat the second input; the lower
// four, 1010, repeat the third. The order of the operands therefore matters: e, f, g.
constexpr int kChoose = 0xca;
// Bits 3, 5, 6 and 7 are the indices with two or three ones, so the order of the operands is free.
constexpr int kMajority = 0xe8;

// One ternary step joins the three rotations, where plain exclusive or would take two.
TESSVAR_INLINE_AVX512 __m512i rotations(__m512i x, int r1, int r2, int r3) {
  return _mm512_ternarylogic_epi32(_mm512_ror_epi32(x, r1), _mm512_ror_epi32(x, r2),
                                   _mm512_ror_epi32(x, r3), kXor3);
}

// The last term shifts instead of rotating, so zeros come in from the top.
TESSVAR_INLINE_AVX512 __m512i smallSigma(__m512i x, int r1, int r2, int s) {
  return _mm512_ternarylogic_epi32(_mm512_ror_epi32(x, r1), _mm512_ror_epi32(x, r2),
                                   _mm512_srli_epi32(x, s), kXor3);
}

// The order of the additions carries the round: d takes h while h holds only the first sum, and
// only then do the functions of a go into h. Adding them earlier would spoil the new e that d
// becomes. The reference w names the slot of word t - 16, which is read before the new word
// replaces it; t = 18 with R = 2 and r = 1 works on ring[5], and reads word 3 from ring[7].
#define TESSVAR_SHA256_ROUND512(a, b, c, d, e, f, g, h, t)                                 \
  _Pragma("GCC unroll 8") for (int r = 0; r < R; ++r) {                                    \
    __m512i& w = ring[((t)&15) * R + r];                                                   \
    if ((t) >= 16) {                                                                       \
      w = _mm512_add_epi32(                                                                \
          _mm512_add_epi32(w, smallSigma(ring[(((t)-15) & 15) * R + r], 7, 18, 3)),        \
          _mm512_add_epi32(ring[(((t)-7) & 15) * R + r],                                   \
                           smallSigma(ring[(((t)-2) & 15) * R + r], 17, 19, 10)));         \
    }                                                                                      \
    h[r] = _mm512_add_epi32(                                                               \
        h[r], _mm512_add_epi32(w, _mm512_set1_epi32((int)kSha256RoundConstants[t])));      \
    h[r] = _mm512_add_epi32(h[r], rotations(e[r], 6, 11, 25));                             \
    h[r] = _mm512_add_epi32(h[r], _mm512_ternarylogic_epi32(e[r], f[r], g[r], kChoose));   \
    d[r] = _mm512_add_epi32(d[r], h[r]);                                                   \
    h[r] = _mm512_add_epi32(h[r], rotations(a[r], 2, 13, 22));                             \
    h[r] = _mm512_add_epi32(h[r], _mm512_ternarylogic_epi32(a[r], b[r], c[r], kMajority)); \
  }

// The lanes have no lengths of their own here: all 16 * R of them run for the full count of
// blocks, and a message's padding must already be in the data. With no blocks the state comes back
// as it was.
template <int R>
TESSVAR_TARGET_AVX512 void sha256Lanes512(std::uint32_t* state, const unsigned char* const* data,
                                          std::size_t blocks) {
  constexpr int kLanes = 16 * R;
  __m512i a[R], b[R], c[R], d[R], e[R], f[R], g[R], h[R];
// The index w selects the row of a state word and r the group of sixteen lanes in it, so
// kLaneStride must be at least 16 * R for the rows not to overlap.
#define TESSVAR_LOAD(x, w) \
  for (int r = 0; r < R; ++r) x[r] = _mm512_loadu_si512(state + (w)*kLaneStride + 16 * r);
  TESSVAR_SHA256_FOR_EACH_WORD(TESSVAR_LOAD)
#undef TESSVAR_LOAD
  std::array<const unsigned char*, kLanes> rows;
  for (int i = 0; i < kLanes; ++i) rows[i] = data[i];
  // SHA-256 reads its message words big-endian.
  const __m512i byteSwap =
      _mm512_set_epi32(0x0c0d0e0f, 0x08090a0b, 0x04050607, 0x00010203, 0x0c0d0e0f, 0x08090a0b,
                       0x04050607, 0x00010203, 0x0c0d0e0f, 0x08090a0b, 0x04050607, 0x00010203,
                       0x0c0d0e0f, 0x08090a0b, 0x04050607, 0x00010203);
  __m512i ring[16 * R];
  for (; blocks > 0; --blocks) {
    // Each register gets the same word of sixteen lanes, at every R-th place in the ring, where
    // the round macro expects it.
    for (int r = 0; r < R; ++r) transposeBlocks16(rows.data() + 16 * r, ring + r, R);
    for (int i = 0; i < 16 * R; ++i) ring[i] = _mm512_shuffle_epi8(ring[i], byteSwap);
    // The block is wholly in the ring by now, so the pointers can move to the next one.
    for (int i = 0; i < kLanes; ++i) rows[i] += 64;
    __m512i saved[8][R];
#define TESSVAR_SAVE(x, w) \
  for (int r = 0; r < R; ++r) saved[w][r] = x[r];
    // Must come before the rounds, which work in the state words themselves; the saved copy is
    // added back after them.
    TESSVAR_SHA256_FOR_EACH_WORD(TESSVAR_SAVE)
#undef TESSVAR_SAVE
    TESSVAR_SHA256_ROUNDS(TESSVAR_SHA256_ROUND512)
#define TESSVAR_ADD(x, w) \
  for (int r = 0; r < R; ++r) x[r] = _mm512_add_epi32(x[r], saved[w][r]);
    TESSVAR_SHA256_FOR_EACH_WORD(TESSVAR_ADD)
#undef TESSVAR_ADD
  }
#define TESSVAR_STORE(x, w) \
  for (int r = 0; r < R; ++r) _mm512_storeu_si512(state + (w)*kLaneStride + 16 * r, x[r]);
  TESSVAR_SHA256_FOR_EACH_WORD(TESSVAR_STORE)
#undef TESSVAR_STORE
}

#undef TESSVAR_SHA256_ROUND512

// Each count is 16 * R of its kernel, and so also the number of data pointers that kernel reads.
constexpr LaneKernel kKernels[] = {{16, sha256Lanes512<1>}, {32, sha256Lanes512<2>}};

}  // namespace

std::span<const LaneKernel> sha256Avx512Kernels() { return kKernels; }

}  // namespace tessvar
