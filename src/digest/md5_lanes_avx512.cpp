// MD5 of 16 lanes per 512-bit register. One MD5 step waits on the step before it, and the
// rotate takes two cycles here, so several registers of lanes run interleaved to keep the
// vector units busy. Four registers (64 lanes) measured fastest; six spill to the stack.

#include <array>

#include "digest/lane_kernel.h"
#include "digest/lane_vectors.h"
#include "digest/md5_step_table.h"
#include "digest/simd_target.h"

namespace tessvar {
namespace {

// Truth tables for vpternlogd, from the three inputs' tables 0xf0, 0xcc and 0xaa.
constexpr int kF = (0xf0 & 0xcc) | (~0xf0 & 0xaa);  // b ? c : d
constexpr int kG = (0xf0 & 0xaa) | (0xcc & ~0xaa);  // d ? b : c
constexpr int kH = 0xf0 ^ 0xcc ^ 0xaa;
constexpr int kI = (0xcc ^ (0xf0 | ~0xaa)) & 0xff;  // c ^ (b | ~d)

#define TESSVAR_MD5_STEP512(FN, a, b, c, d, x, k, s)                                             \
  _Pragma("GCC unroll 8") for (int r = 0; r < R; ++r) {                                          \
    a[r] =                                                                                       \
        _mm512_add_epi32(a[r], _mm512_add_epi32(words[x * R + r], _mm512_set1_epi32((int)(k)))); \
    a[r] = _mm512_add_epi32(a[r], _mm512_ternarylogic_epi32(b[r], c[r], d[r], FN));              \
    a[r] = _mm512_add_epi32(_mm512_rol_epi32(a[r], s), b[r]);                                    \
  }

template <int R>
TESSVAR_TARGET_AVX512 void md5Lanes512(std::uint32_t* state, const unsigned char* const* data,
                                       std::size_t blocks) {
  constexpr int kLanes = 16 * R;
  __m512i a[R], b[R], c[R], d[R];
  for (int r = 0; r < R; ++r) {
    a[r] = _mm512_loadu_si512(state + 0 * kLaneStride + 16 * r);
    b[r] = _mm512_loadu_si512(state + 1 * kLaneStride + 16 * r);
    c[r] = _mm512_loadu_si512(state + 2 * kLaneStride + 16 * r);
    d[r] = _mm512_loadu_si512(state + 3 * kLaneStride + 16 * r);
  }
  std::array<const unsigned char*, kLanes> rows;
  for (int i = 0; i < kLanes; ++i) rows[i] = data[i];
  __m512i words[16 * R];
  for (; blocks > 0; --blocks) {
    for (int r = 0; r < R; ++r) transposeBlocks16(rows.data() + 16 * r, words + r, R);
    for (int i = 0; i < kLanes; ++i) rows[i] += 64;
    __m512i aa[R], bb[R], cc[R], dd[R];
    for (int r = 0; r < R; ++r) {
      aa[r] = a[r];
      bb[r] = b[r];
      cc[r] = c[r];
      dd[r] = d[r];
    }
    TESSVAR_MD5_STEPS(TESSVAR_MD5_STEP512, kF, kG, kH, kI)
    for (int r = 0; r < R; ++r) {
      a[r] = _mm512_add_epi32(a[r], aa[r]);
      b[r] = _mm512_add_epi32(b[r], bb[r]);
      c[r] = _mm512_add_epi32(c[r], cc[r]);
      d[r] = _mm512_add_epi32(d[r], dd[r]);
    }
  }
  for (int r = 0; r < R; ++r) {
    _mm512_storeu_si512(state + 0 * kLaneStride + 16 * r, a[r]);
    _mm512_storeu_si512(state + 1 * kLaneStride + 16 * r, b[r]);
    _mm512_storeu_si512(state + 2 * kLaneStride + 16 * r, c[r]);
    _mm512_storeu_si512(state + 3 * kLaneStride + 16 * r, d[r]);
  }
}

#undef TESSVAR_MD5_STEP512

constexpr LaneKernel kKernels[] = {
    {16, md5Lanes512<1>}, {32, md5Lanes512<2>}, {64, md5Lanes512<4>}};

}  // namespace

std::span<const LaneKernel> md5Avx512Kernels() { return kKernels; }

}  // namespace tessvar
