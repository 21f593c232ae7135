// SHA-256 of one lane with the processor's SHA instructions: a single stream here is several
// times faster than the portable block function.

#include "digest/lane_kernel.h"
#include "digest/sha256_constants.h"
#include "digest/simd_target.h"

namespace tessvar {

#define TESSVAR_TARGET_SHA __attribute__((target("sha,sse4.1")))

TESSVAR_TARGET_SHA void sha256ShaExtensionsLane(std::uint32_t* state,
                                                const unsigned char* const* data,
                                                std::size_t blocks) {
  // The round instruction keeps the words as two registers, A B E F and C D G H, each with its
  // first word on top; message words go in big-endian.
  const auto word = [&](int i) { return static_cast<int>(state[i * kLaneStride]); };
  __m128i abef = _mm_set_epi32(word(0), word(1), word(4), word(5));
  __m128i cdgh = _mm_set_epi32(word(2), word(3), word(6), word(7));
  const __m128i byteSwap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  const unsigned char* block = data[0];
  for (; blocks > 0; --blocks, block += 64) {
    const __m128i abefSaved = abef;
    const __m128i cdghSaved = cdgh;
    __m128i m[4];
    for (int k = 0; k < 4; ++k) {
      m[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k)),
                              byteSwap);
    }
#pragma GCC unroll 16
    for (int g = 0; g < 16; ++g) {
      __m128i& w = m[g % 4];
      if (g >= 4) {
        // w[t] = w[t-16] + s0(w[t-15]) + w[t-7] + s1(w[t-2]), four words at a time.
        const __m128i previous = m[(g + 3) % 4];
        const __m128i minus7 = _mm_alignr_epi8(previous, m[(g + 2) % 4], 4);
        w = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w, m[(g + 1) % 4]), minus7),
                                 previous);
      }
      const __m128i constants =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + 4 * g));
      __m128i input = _mm_add_epi32(w, constants);
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
      input = _mm_shuffle_epi32(input, 0x0e);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
    }
    abef = _mm_add_epi32(abef, abefSaved);
    cdgh = _mm_add_epi32(cdgh, cdghSaved);
  }
  state[0] = static_cast<std::uint32_t>(_mm_extract_epi32(abef, 3));
  state[kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(abef, 2));
  state[4 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(abef, 1));
  state[5 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(abef, 0));
  state[2 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(cdgh, 3));
  state[3 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(cdgh, 2));
  state[6 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(cdgh, 1));
  state[7 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(cdgh, 0));
}

#undef TESSVAR_TARGET_SHA

}  // namespace tessvar
