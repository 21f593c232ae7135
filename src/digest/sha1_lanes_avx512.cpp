// SHA-1 of 16 lanes per 512-bit register, several registers interleaved. The message schedule
// is kept as a ring of sixteen words per lane.

#include <array>

#include "digest/lane_kernel.h"
#include "digest/lane_vectors.h"
#include "digest/sha1_round_table.h"
#include "digest/simd_target.h"

namespace tessvar {
namespace {

// vpternlogd truth tables over (b, c, d).
constexpr int kChoose = (0xf0 & 0xcc) | (~0xf0 & 0xaa);
// Bit n of a table is the result for b, c, d read as the binary number n with b on top. This one
// comes to 0x96; as the order of its inputs does not matter, it also folds three schedule words.
constexpr int kParity = 0xf0 ^ 0xcc ^ 0xaa;
// Comes to 0xe8: bits 3, 5, 6 and 7 are set, the indices with at least two ones.
constexpr int kMajority = (0xf0 & 0xcc) | (0xf0 & 0xaa) | (0xcc & 0xaa);

// FN is a truth table here and must be a constant expression, since the instruction takes it as an
// immediate. Each schedule word needs four older ones, three through the ternary step and the
// fourth from w itself before it is overwritten: t = 20 reads words 17, 12, 6 and 4 from slots 1,
// 12, 6 and 4. The rotation of b comes after FN has used the old b.
#define TESSVAR_SHA1_ROUND512(FN, K, a, b, c, d, e, t)                                        \
  _Pragma("GCC unroll 8") for (int r = 0; r < R; ++r) {                                       \
    __m512i& w = ring[((t)&15) * R + r];                                                      \
    if ((t) >= 16) {                                                                          \
      w = _mm512_rol_epi32(                                                                   \
          _mm512_xor_si512(_mm512_ternarylogic_epi32(ring[(((t)-3) & 15) * R + r],            \
                                                     ring[(((t)-8) & 15) * R + r],            \
                                                     ring[(((t)-14) & 15) * R + r], kParity), \
                           w),                                                                \
          1);                                                                                 \
    }                                                                                         \
    e[r] = _mm512_add_epi32(e[r], _mm512_add_epi32(w, _mm512_set1_epi32((int)(K))));          \
    e[r] = _mm512_add_epi32(e[r], _mm512_ternarylogic_epi32(b[r], c[r], d[r], FN));           \
    e[r] = _mm512_add_epi32(e[r], _mm512_rol_epi32(a[r], 5));                                 \
    b[r] = _mm512_rol_epi32(b[r], 30);                                                        \
  }

// R registers hold each state word, giving 16 * R lanes that advance together; the work of the R
// registers is independent, so their instructions can overlap. Every lane needs 64 * blocks
// readable bytes, and no padding is added here.
template <int R>
TESSVAR_TARGET_AVX512 void sha1Lanes512(std::uint32_t* state, const unsigned char* const* data,
                                        std::size_t blocks) {
  constexpr int kLanes = 16 * R;
  __m512i a[R], b[R], c[R], d[R], e[R];
  for (int r = 0; r < R; ++r) {
    // Each state word has its own row of kLaneStride entries, one per lane; with R = 2, lane 20 is
    // element 4 of register 1.
    a[r] = _mm512_loadu_si512(state + 0 * kLaneStride + 16 * r);
    b[r] = _mm512_loadu_si512(state + 1 * kLaneStride + 16 * r);
    c[r] = _mm512_loadu_si512(state + 2 * kLaneStride + 16 * r);
    d[r] = _mm512_loadu_si512(state + 3 * kLaneStride + 16 * r);
    e[r] = _mm512_loadu_si512(state + 4 * kLaneStride + 16 * r);
  }
  std::array<const unsigned char*, kLanes> rows;
  // Copied because the pointers move on after every block while the caller's array is const.
  for (int i = 0; i < kLanes; ++i) rows[i] = data[i];
  // SHA-1 reads its message words big-endian.
  const __m512i byteSwap =
      _mm512_set_epi32(0x0c0d0e0f, 0x08090a0b, 0x04050607, 0x00010203, 0x0c0d0e0f, 0x08090a0b,
                       0x04050607, 0x00010203, 0x0c0d0e0f, 0x08090a0b, 0x04050607, 0x00010203,
                       0x0c0d0e0f, 0x08090a0b, 0x04050607, 0x00010203);
  __m512i ring[16 * R];
  for (; blocks > 0; --blocks) {
    // Turns sixteen blocks, one per lane, into registers that each hold one word position for all
    // sixteen lanes; the step of R leaves room for the other registers' words between them.
    for (int r = 0; r < R; ++r) transposeBlocks16(rows.data() + 16 * r, ring + r, R);
    for (int i = 0; i < 16 * R; ++i) ring[i] = _mm512_shuffle_epi8(ring[i], byteSwap);
    for (int i = 0; i < kLanes; ++i) rows[i] += 64;
    __m512i aa[R], bb[R], cc[R], dd[R], ee[R];
    for (int r = 0; r < R; ++r) {
      aa[r] = a[r];
      bb[r] = b[r];
      cc[r] = c[r];
      dd[r] = d[r];
      ee[r] = e[r];
    }
    TESSVAR_SHA1_ROUNDS(TESSVAR_SHA1_ROUND512, kChoose, kParity, kMajority)
    for (int r = 0; r < R; ++r) {
      // Adds the block's starting state, modulo 2^32 in each lane. No reordering is needed, as the
      // five names are back in their first roles after 80 rounds.
      a[r] = _mm512_add_epi32(a[r], aa[r]);
      b[r] = _mm512_add_epi32(b[r], bb[r]);
      c[r] = _mm512_add_epi32(c[r], cc[r]);
      d[r] = _mm512_add_epi32(d[r], dd[r]);
      e[r] = _mm512_add_epi32(e[r], ee[r]);
    }
  }
  // Goes back in the layout it was loaded from, so a further call can carry on from this state.
  for (int r = 0; r < R; ++r) {
    _mm512_storeu_si512(state + 0 * kLaneStride + 16 * r, a[r]);
    _mm512_storeu_si512(state + 1 * kLaneStride + 16 * r, b[r]);
    _mm512_storeu_si512(state + 2 * kLaneStride + 16 * r, c[r]);
    _mm512_storeu_si512(state + 3 * kLaneStride + 16 * r, d[r]);
    _mm512_storeu_si512(state + 4 * kLaneStride + 16 * r, e[r]);
  }
}

#undef TESSVAR_SHA1_ROUND512

// The first number must match 16 * R of the kernel beside it.
constexpr LaneKernel kKernels[] = {{16, sha1Lanes512<1>}, {32, sha1Lanes512<2>}};

}  // namespace

std::span<const LaneKernel> sha1Avx512Kernels() { return kKernels; }

}  // namespace tessvar
