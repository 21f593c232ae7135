// SHA-1 of one lane with the processor's SHA instructions, for the last few messages of a batch:
// a single stream here is several times faster than the portable block function.

#include "digest/lane_kernel.h"
#include "digest/simd_target.h"

namespace tessvar {
namespace {

#define TESSVAR_TARGET_SHA __attribute__((target("sha,sse4.1")))

// One group of four rounds, with the schedule word for group i + 1 made when it can be.
#define TESSVAR_SHA1_GROUP(FUNCTION, i)                                                            \
  {                                                                                                \
    const __m128i e =                                                                              \
        (i) == 0 ? _mm_add_epi32(eFirst, m[0]) : _mm_sha1nexte_epu32(ePrevious, m[(i) % 4]);       \
    ePrevious = abcd;                                                                              \
    abcd = _mm_sha1rnds4_epu32(abcd, e, FUNCTION);                                                 \
    if ((i) >= 3 && (i) < 19) {                                                                    \
      m[((i) + 1) % 4] = _mm_sha1msg2_epu32(                                                       \
          _mm_xor_si128(_mm_sha1msg1_epu32(m[((i) + 1) % 4], m[((i) + 2) % 4]), m[((i) + 3) % 4]), \
          m[(i) % 4]);                                                                             \
    }                                                                                              \
  }

}  // namespace

TESSVAR_TARGET_SHA void sha1ShaExtensionsLane(std::uint32_t* state,
                                              const unsigned char* const* data,
                                              std::size_t blocks) {
  // The instructions keep A in the top word and E alone in the top word of its own register;
  // message words go in big-endian with the first word on top.
  const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m128i abcd = _mm_set_epi32(static_cast<int>(state[0]), static_cast<int>(state[kLaneStride]),
                               static_cast<int>(state[2 * kLaneStride]),
                               static_cast<int>(state[3 * kLaneStride]));
  __m128i eFirst = _mm_set_epi32(static_cast<int>(state[4 * kLaneStride]), 0, 0, 0);
  const unsigned char* block = data[0];
  for (; blocks > 0; --blocks, block += 64) {
    const __m128i abcdSaved = abcd;
    const __m128i eSaved = eFirst;
    __m128i m[4];
    for (int k = 0; k < 4; ++k) {
      m[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k)),
                              reverse);
    }
    __m128i ePrevious = abcd;
    TESSVAR_SHA1_GROUP(0, 0)
    TESSVAR_SHA1_GROUP(0, 1)
    TESSVAR_SHA1_GROUP(0, 2)
    TESSVAR_SHA1_GROUP(0, 3)
    TESSVAR_SHA1_GROUP(0, 4)
    TESSVAR_SHA1_GROUP(1, 5)
    TESSVAR_SHA1_GROUP(1, 6)
    TESSVAR_SHA1_GROUP(1, 7)
    TESSVAR_SHA1_GROUP(1, 8)
    TESSVAR_SHA1_GROUP(1, 9)
    TESSVAR_SHA1_GROUP(2, 10)
    TESSVAR_SHA1_GROUP(2, 11)
    TESSVAR_SHA1_GROUP(2, 12)
    TESSVAR_SHA1_GROUP(2, 13)
    TESSVAR_SHA1_GROUP(2, 14)
    TESSVAR_SHA1_GROUP(3, 15)
    TESSVAR_SHA1_GROUP(3, 16)
    TESSVAR_SHA1_GROUP(3, 17)
    TESSVAR_SHA1_GROUP(3, 18)
    TESSVAR_SHA1_GROUP(3, 19)
    eFirst = _mm_sha1nexte_epu32(ePrevious, eSaved);
    abcd = _mm_add_epi32(abcd, abcdSaved);
  }
  state[0] = static_cast<std::uint32_t>(_mm_extract_epi32(abcd, 3));
  state[kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(abcd, 2));
  state[2 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(abcd, 1));
  state[3 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(abcd, 0));
  state[4 * kLaneStride] = static_cast<std::uint32_t>(_mm_extract_epi32(eFirst, 3));
}

#undef TESSVAR_SHA1_GROUP

}  // namespace tessvar
