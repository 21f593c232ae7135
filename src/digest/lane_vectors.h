#pragma once
// Vector helpers of the lane kernels: the transposes that turn one 64-byte block from each of
// several lanes into sixteen vectors, vector j holding message word j of every lane, and the
// AVX2 rotate.

#include "digest/simd_target.h"

namespace tessvar {

// Sixteen lanes: words[j * stride] receives word j of rows[0..15].
TESSVAR_INLINE_AVX512 void transposeBlocks16(const unsigned char* const* rows, __m512i* words,
                                             int stride) {
  __m512i r[16], t[16];
  for (int i = 0; i < 16; ++i) r[i] = _mm512_loadu_si512(rows[i]);
  // Pairs of rows interleaved word by word, then pairs of those by 64 bits: 128-bit chunk L of
  // t[4g + k] then holds word 4L + k of rows 4g .. 4g + 3.
  for (int i = 0; i < 16; i += 2) {
    t[i] = _mm512_unpacklo_epi32(r[i], r[i + 1]);
    t[i + 1] = _mm512_unpackhi_epi32(r[i], r[i + 1]);
  }
  for (int g = 0; g < 16; g += 4) {
    r[g] = _mm512_unpacklo_epi64(t[g], t[g + 2]);
    r[g + 1] = _mm512_unpackhi_epi64(t[g], t[g + 2]);
    r[g + 2] = _mm512_unpacklo_epi64(t[g + 1], t[g + 3]);
    r[g + 3] = _mm512_unpackhi_epi64(t[g + 1], t[g + 3]);
  }
  // Gather chunk L of the four groups into one vector per word.
  for (int k = 0; k < 4; ++k) {
    const __m512i low01 = _mm512_shuffle_i32x4(r[k], r[4 + k], 0x44);
    const __m512i high01 = _mm512_shuffle_i32x4(r[k], r[4 + k], 0xee);
    const __m512i low23 = _mm512_shuffle_i32x4(r[8 + k], r[12 + k], 0x44);
    const __m512i high23 = _mm512_shuffle_i32x4(r[8 + k], r[12 + k], 0xee);
    words[(0 + k) * stride] = _mm512_shuffle_i32x4(low01, low23, 0x88);
    words[(4 + k) * stride] = _mm512_shuffle_i32x4(low01, low23, 0xdd);
    words[(8 + k) * stride] = _mm512_shuffle_i32x4(high01, high23, 0x88);
    words[(12 + k) * stride] = _mm512_shuffle_i32x4(high01, high23, 0xdd);
  }
}

// Eight lanes, eight words from byte `offset` of each block: words[j * stride] receives word
// offset / 4 + j of rows[0..7].
TESSVAR_INLINE_AVX2 void transposeHalfBlocks8(const unsigned char* const* rows, int offset,
                                              __m256i* words, int stride) {
  __m256i r[8], t[8];
  for (int i = 0; i < 8; ++i) {
    r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[i] + offset));
  }
  for (int i = 0; i < 8; i += 2) {
    t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
    t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
  }
  for (int g = 0; g < 8; g += 4) {
    r[g] = _mm256_unpacklo_epi64(t[g], t[g + 2]);
    r[g + 1] = _mm256_unpackhi_epi64(t[g], t[g + 2]);
    r[g + 2] = _mm256_unpacklo_epi64(t[g + 1], t[g + 3]);
    r[g + 3] = _mm256_unpackhi_epi64(t[g + 1], t[g + 3]);
  }
  for (int k = 0; k < 4; ++k) {
    words[k * stride] = _mm256_permute2x128_si256(r[k], r[4 + k], 0x20);
    words[(4 + k) * stride] = _mm256_permute2x128_si256(r[k], r[4 + k], 0x31);
  }
}

// AVX2 has no rotate: two shifts and an or.
TESSVAR_INLINE_AVX2 __m256i rotl(__m256i x, int s) {
  return _mm256_or_si256(_mm256_slli_epi32(x, s), _mm256_srli_epi32(x, 32 - s));
}

}  // namespace tessvar
