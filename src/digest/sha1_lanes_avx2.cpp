// SHA-1 of 8 lanes per 256-bit register, for processors without AVX-512.

#include <array>

#include "digest/lane_kernel.h"
#include "digest/lane_vectors.h"
#include "digest/sha1_round_table.h"
#include "digest/simd_target.h"

namespace tessvar {
namespace {

// Bit by bit: where b is 1 the masked difference turns d into c, where b is 0 d stays.
TESSVAR_INLINE_AVX2 __m256i choose(__m256i b, __m256i c, __m256i d) {
  return _mm256_xor_si256(d, _mm256_and_si256(b, _mm256_xor_si256(c, d)));
}
TESSVAR_INLINE_AVX2 __m256i parity(__m256i b, __m256i c, __m256i d) {
  return _mm256_xor_si256(b, _mm256_xor_si256(c, d));
}
// Where c and d agree their common bit wins; where they differ b decides.
TESSVAR_INLINE_AVX2 __m256i majority(__m256i b, __m256i c, __m256i d) {
  return _mm256_or_si256(_mm256_and_si256(c, d), _mm256_and_si256(b, _mm256_or_si256(c, d)));
}

// Word t of register r sits at ring[(t & 15) * R + r], so from t = 16 on w still holds word t - 16
// when it is read and then overwritten: round 16 makes rotl(w13 ^ w8 ^ w2 ^ w0, 1). FN needs b as
// it was before its rotation, so that rotation comes last. R and ring belong to the function that
// expands the macro.
#define TESSVAR_SHA1_ROUND256(FN, K, a, b, c, d, e, t)                                           \
  _Pragma("GCC unroll 8") for (int r = 0; r < R; ++r) {                                          \
    __m256i& w = ring[((t)&15) * R + r];                                                         \
    if ((t) >= 16) {                                                                             \
      w = rotl(_mm256_xor_si256(                                                                 \
                   _mm256_xor_si256(ring[(((t)-3) & 15) * R + r], ring[(((t)-8) & 15) * R + r]), \
                   _mm256_xor_si256(ring[(((t)-14) & 15) * R + r], w)),                          \
               1);                                                                               \
    }                                                                                            \
    e[r] = _mm256_add_epi32(e[r], _mm256_add_epi32(w, _mm256_set1_epi32((int)(K))));             \
    e[r] = _mm256_add_epi32(e[r], FN(b[r], c[r], d[r]));                                         \
    e[r] = _mm256_add_epi32(e[r], rotl(a[r], 5));                                                \
    b[r] = rotl(b[r], 30);                                                                       \
  }

// All 8 * R lanes run the same number of blocks, so each of the 8 * R pointers needs 64 * blocks
// readable bytes, with any padding already in them. Zero blocks write the state back unchanged.
template <int R>
TESSVAR_TARGET_AVX2 void sha1Lanes256(std::uint32_t* state, const unsigned char* const* data,
                                      std::size_t blocks) {
  constexpr int kLanes = 8 * R;
  __m256i a[R], b[R], c[R], d[R], e[R];
  __m256i* words[5];
  // Word w of lane i is state[w * kLaneStride + i]; with R = 2, lane 11 is element 3 of register
  // 1.
  for (int w = 0; w < 5; ++w) words[w] = reinterpret_cast<__m256i*>(state + w * kLaneStride);
  for (int r = 0; r < R; ++r) {
    a[r] = _mm256_loadu_si256(words[0] + r);
    b[r] = _mm256_loadu_si256(words[1] + r);
    c[r] = _mm256_loadu_si256(words[2] + r);
    d[r] = _mm256_loadu_si256(words[3] + r);
    e[r] = _mm256_loadu_si256(words[4] + r);
  }
  std::array<const unsigned char*, kLanes> rows;
  for (int i = 0; i < kLanes; ++i) rows[i] = data[i];
  // The shuffle works within each 128-bit half, hence the pattern twice. Bytes 61 62 63 80 load as
  // 0x80636261 and become 0x61626380, the big-endian value.
  const __m256i byteSwap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3,
                                            2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  __m256i ring[16 * R];
  for (; blocks > 0; --blocks) {
    for (int r = 0; r < R; ++r) {
      // The first half of each block must land in words 0 to 7 and the second in words 8 to 15,
      // spaced R apart as the round macro reads them.
      transposeHalfBlocks8(rows.data() + 8 * r, 0, ring + r, R);
      transposeHalfBlocks8(rows.data() + 8 * r, 32, ring + 8 * R + r, R);
    }
    for (int i = 0; i < 16 * R; ++i) ring[i] = _mm256_shuffle_epi8(ring[i], byteSwap);
    for (int i = 0; i < kLanes; ++i) rows[i] += 64;
    __m256i aa[R], bb[R], cc[R], dd[R], ee[R];
    for (int r = 0; r < R; ++r) {
      aa[r] = a[r];
      bb[r] = b[r];
      cc[r] = c[r];
      dd[r] = d[r];
      ee[r] = e[r];
    }
    TESSVAR_SHA1_ROUNDS(TESSVAR_SHA1_ROUND256, choose, parity, majority)
    for (int r = 0; r < R; ++r) {
      // 80 rounds are a multiple of five, so the turning roles are back at their own names and
      // each word adds to its own saved copy.
      a[r] = _mm256_add_epi32(a[r], aa[r]);
      b[r] = _mm256_add_epi32(b[r], bb[r]);
      c[r] = _mm256_add_epi32(c[r], cc[r]);
      d[r] = _mm256_add_epi32(d[r], dd[r]);
      e[r] = _mm256_add_epi32(e[r], ee[r]);
    }
  }
  for (int r = 0; r < R; ++r) {
    _mm256_storeu_si256(words[0] + r, a[r]);
    _mm256_storeu_si256(words[1] + r, b[r]);
    _mm256_storeu_si256(words[2] + r, c[r]);
    _mm256_storeu_si256(words[3] + r, d[r]);
    _mm256_storeu_si256(words[4] + r, e[r]);
  }
}

#undef TESSVAR_SHA1_ROUND256

// The lane count must equal 8 * R of the instance beside it, which reads that many data pointers.
constexpr LaneKernel kKernels[] = {{8, sha1Lanes256<1>}, {16, sha1Lanes256<2>}};

}  // namespace

std::span<const LaneKernel> sha1Avx2Kernels() { return kKernels; }

}  // namespace tessvar
