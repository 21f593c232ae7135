// MD5 of 8 lanes per 256-bit register, for processors without AVX-512.

#include <array>

#include "digest/lane_kernel.h"
#include "digest/lane_vectors.h"
#include "digest/md5_step_table.h"
#include "digest/simd_target.h"

namespace tessvar {
namespace {

// The round functions, each written so that b, the newest word, comes in last.
TESSVAR_INLINE_AVX2 __m256i md5F(__m256i b, __m256i c, __m256i d) {
  return _mm256_xor_si256(d, _mm256_and_si256(b, _mm256_xor_si256(c, d)));
}
TESSVAR_INLINE_AVX2 __m256i md5G(__m256i b, __m256i c, __m256i d) {
  // andnot complements its first operand, so this is (c & ~d) | (b & d); swapping d and c there
  // would change the function.
  return _mm256_or_si256(_mm256_andnot_si256(d, c), _mm256_and_si256(b, d));
}
TESSVAR_INLINE_AVX2 __m256i md5H(__m256i b, __m256i c, __m256i d) {
  return _mm256_xor_si256(b, _mm256_xor_si256(c, d));
}
TESSVAR_INLINE_AVX2 __m256i md5I(__m256i b, __m256i c, __m256i d) {
  return _mm256_xor_si256(c, _mm256_or_si256(b, _mm256_xor_si256(d, _mm256_set1_epi32(-1))));
}

// One step finishes for all R registers before the next step begins, which gives the processor
// independent work while each chain waits. Message word x of register r is words[x * R + r]: with
// R = 2, word 5 lies at 10 and 11.
#define TESSVAR_MD5_STEP256(FN, a, b, c, d, x, k, s)                                             \
  _Pragma("GCC unroll 8") for (int r = 0; r < R; ++r) {                                          \
    a[r] =                                                                                       \
        _mm256_add_epi32(a[r], _mm256_add_epi32(words[x * R + r], _mm256_set1_epi32((int)(k)))); \
    a[r] = _mm256_add_epi32(a[r], FN(b[r], c[r], d[r]));                                         \
    a[r] = _mm256_add_epi32(rotl(a[r], s), b[r]);                                                \
  }

template <int R>
TESSVAR_TARGET_AVX2 void md5Lanes256(std::uint32_t* state, const unsigned char* const* data,
                                     std::size_t blocks) {
  constexpr int kLanes = 8 * R;
  __m256i a[R], b[R], c[R], d[R];
  // Word 2 of register 1 starts at state + 2 * 64 + 8 = state + 136, the chaining word of lane 8.
  const auto at = [state](int word, int r) {
    return reinterpret_cast<__m256i*>(state + word * kLaneStride + 8 * r);
  };
  for (int r = 0; r < R; ++r) {
    a[r] = _mm256_loadu_si256(at(0, r));
    b[r] = _mm256_loadu_si256(at(1, r));
    c[r] = _mm256_loadu_si256(at(2, r));
    d[r] = _mm256_loadu_si256(at(3, r));
  }
  // Local copies advance block by block, leaving the caller's pointer array as it was.
  std::array<const unsigned char*, kLanes> rows;
  for (int i = 0; i < kLanes; ++i) rows[i] = data[i];
  __m256i words[16 * R];
  for (; blocks > 0; --blocks) {
    // The second call continues where the first stops: with R = 2 and r = 1, word 3 goes to 1 + 3
    // * 2 = 7 and word 11 to 16 + 1 + 3 * 2 = 23, which is 11 * 2 + 1.
    for (int r = 0; r < R; ++r) {
      transposeHalfBlocks8(rows.data() + 8 * r, 0, words + r, R);
      transposeHalfBlocks8(rows.data() + 8 * r, 32, words + 8 * R + r, R);
    }
    for (int i = 0; i < kLanes; ++i) rows[i] += 64;
    // The steps overwrite a to d, and the block's result is their sum with these starting values.
    __m256i aa[R], bb[R], cc[R], dd[R];
    for (int r = 0; r < R; ++r) {
      aa[r] = a[r];
      bb[r] = b[r];
      cc[r] = c[r];
      dd[r] = d[r];
    }
    TESSVAR_MD5_STEPS(TESSVAR_MD5_STEP256, md5F, md5G, md5H, md5I)
    for (int r = 0; r < R; ++r) {
      a[r] = _mm256_add_epi32(a[r], aa[r]);
      b[r] = _mm256_add_epi32(b[r], bb[r]);
      c[r] = _mm256_add_epi32(c[r], cc[r]);
      d[r] = _mm256_add_epi32(d[r], dd[r]);
    }
  }
  for (int r = 0; r < R; ++r) {
    _mm256_storeu_si256(at(0, r), a[r]);
    _mm256_storeu_si256(at(1, r), b[r]);
    _mm256_storeu_si256(at(2, r), c[r]);
    _mm256_storeu_si256(at(3, r), d[r]);
  }
}

#undef TESSVAR_MD5_STEP256

// Each width must be 8 * R, the number of data pointers the function reads.
constexpr LaneKernel kKernels[] = {{8, md5Lanes256<1>}, {16, md5Lanes256<2>}};

}  // namespace

std::span<const LaneKernel> md5Avx2Kernels() { return kKernels; }

}  // namespace tessvar
