// SHA-256 of 8 lanes per 256-bit register, for processors without AVX-512.

#include <array>

#include "digest/lane_kernel.h"
#include "digest/lane_vectors.h"
#include "digest/sha256_constants.h"
#include "digest/sha256_round_table.h"
#include "digest/simd_target.h"

namespace tessvar {
namespace {

// Built from a left rotation: right by 7 is left by 25. The amounts used here run from 2 to 25, so
// the left count stays between 7 and 30.
TESSVAR_INLINE_AVX2 __m256i rotr(__m256i x, int s) { return rotl(x, 32 - s); }

// Serves both round sums: 6, 11, 25 on e and 2, 13, 22 on a.
TESSVAR_INLINE_AVX2 __m256i rotations(__m256i x, int r1, int r2, int r3) {
  return _mm256_xor_si256(_mm256_xor_si256(rotr(x, r1), rotr(x, r2)), rotr(x, r3));
}

// Unlike in rotations, the third term is a plain shift, so its low s bits are lost; the schedule
// depends on that difference.
TESSVAR_INLINE_AVX2 __m256i smallSigma(__m256i x, int r1, int r2, int s) {
  return _mm256_xor_si256(_mm256_xor_si256(rotr(x, r1), rotr(x, r2)), _mm256_srli_epi32(x, s));
}

// Takes the bit of f where e is 1 and of g where e is 0.
TESSVAR_INLINE_AVX2 __m256i choose(__m256i e, __m256i f, __m256i g) {
  return _mm256_xor_si256(g, _mm256_and_si256(e, _mm256_xor_si256(f, g)));
}

TESSVAR_INLINE_AVX2 __m256i majority(__m256i a, __m256i b, __m256i c) {
  return _mm256_or_si256(_mm256_and_si256(a, b), _mm256_and_si256(c, _mm256_or_si256(a, b)));
}

// h gathers the first sum, with the old h, the schedule word, the constant and the two functions
// of e. It must be added to d at that point, before the functions of a join it: d then holds the
// new e and h ends as the new a. From t = 16 on the schedule word replaces the one sixteen rounds
// older, so round 16 makes w0 + smallSigma(w1) + w9 + smallSigma(w14) in slot 0.
#define TESSVAR_SHA256_ROUND256(a, b, c, d, e, f, g, h, t)                            \
  _Pragma("GCC unroll 8") for (int r = 0; r < R; ++r) {                               \
    __m256i& w = ring[((t)&15) * R + r];                                              \
    if ((t) >= 16) {                                                                  \
      w = _mm256_add_epi32(                                                           \
          _mm256_add_epi32(w, smallSigma(ring[(((t)-15) & 15) * R + r], 7, 18, 3)),   \
          _mm256_add_epi32(ring[(((t)-7) & 15) * R + r],                              \
                           smallSigma(ring[(((t)-2) & 15) * R + r], 17, 19, 10)));    \
    }                                                                                 \
    h[r] = _mm256_add_epi32(                                                          \
        h[r], _mm256_add_epi32(w, _mm256_set1_epi32((int)kSha256RoundConstants[t]))); \
    h[r] = _mm256_add_epi32(h[r], rotations(e[r], 6, 11, 25));                        \
    h[r] = _mm256_add_epi32(h[r], choose(e[r], f[r], g[r]));                          \
    d[r] = _mm256_add_epi32(d[r], h[r]);                                              \
    h[r] = _mm256_add_epi32(h[r], rotations(a[r], 2, 13, 22));                        \
    h[r] = _mm256_add_epi32(h[r], majority(a[r], b[r], c[r]));                        \
  }

// Hashes 8 * R lanes in step, all for the same number of blocks; data must hold that many
// pointers, each to 64 * blocks readable bytes.
template <int R>
TESSVAR_TARGET_AVX2 void sha256Lanes256(std::uint32_t* state, const unsigned char* const* data,
                                        std::size_t blocks) {
  constexpr int kLanes = 8 * R;
  __m256i a[R], b[R], c[R], d[R], e[R], f[R], g[R], h[R];
// r is added after the cast, so it counts whole registers of eight lanes, not single words.
#define TESSVAR_LOAD(x, w)    \
  for (int r = 0; r < R; ++r) \
    x[r] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(state + (w)*kLaneStride) + r);
  TESSVAR_SHA256_FOR_EACH_WORD(TESSVAR_LOAD)
#undef TESSVAR_LOAD
  std::array<const unsigned char*, kLanes> rows;
  for (int i = 0; i < kLanes; ++i) rows[i] = data[i];
  const __m256i byteSwap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3,
                                            2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  __m256i ring[16 * R];
  for (; blocks > 0; --blocks) {
    for (int r = 0; r < R; ++r) {
      // For R = 2 and r = 1, word 0 goes to ring[1] and word 8 to ring[17], the slots the round
      // macro looks in.
      transposeHalfBlocks8(rows.data() + 8 * r, 0, ring + r, R);
      transposeHalfBlocks8(rows.data() + 8 * r, 32, ring + 8 * R + r, R);
    }
    // The bytes must be swapped before the first round, since later schedule words are computed
    // from these sixteen.
    for (int i = 0; i < 16 * R; ++i) ring[i] = _mm256_shuffle_epi8(ring[i], byteSwap);
    for (int i = 0; i < kLanes; ++i) rows[i] += 64;
    // The rounds overwrite all eight words, and the state from before the block has to be added to
    // their result.
    __m256i saved[8][R];
#define TESSVAR_SAVE(x, w) \
  for (int r = 0; r < R; ++r) saved[w][r] = x[r];
    TESSVAR_SHA256_FOR_EACH_WORD(TESSVAR_SAVE)
#undef TESSVAR_SAVE
    TESSVAR_SHA256_ROUNDS(TESSVAR_SHA256_ROUND256)
#define TESSVAR_ADD(x, w) \
  for (int r = 0; r < R; ++r) x[r] = _mm256_add_epi32(x[r], saved[w][r]);
    TESSVAR_SHA256_FOR_EACH_WORD(TESSVAR_ADD)
#undef TESSVAR_ADD
  }
#define TESSVAR_STORE(x, w)   \
  for (int r = 0; r < R; ++r) \
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(state + (w)*kLaneStride) + r, x[r]);
  // Writes the words in the layout they were loaded from, as numbers and not yet as digest bytes.
  TESSVAR_SHA256_FOR_EACH_WORD(TESSVAR_STORE)
#undef TESSVAR_STORE
}

#undef TESSVAR_SHA256_ROUND256

// Two registers per word double the lanes of a call; the count given must stay equal to 8 * R.
constexpr LaneKernel kKernels[] = {{8, sha256Lanes256<1>}, {16, sha256Lanes256<2>}};

}  // namespace

std::span<const LaneKernel> sha256Avx2Kernels() { return kKernels; }

}  // namespace tessvar
