#pragma once
// The 80 rounds of a SHA-1 block for kernels that keep their own words a..e: ROUND(function,
// constant, a, b, c, d, e, t) adds round t into e and rotates b; the roles of the five words
// turn from round to round instead of the words moving. CHOOSE, PARITY and MAJORITY are the
// round functions as the kernel passes them to ROUND.

#define TESSVAR_SHA1_FIVE_ROUNDS(ROUND, FN, K, t) \
  ROUND(FN, K, a, b, c, d, e, t)                  \
  ROUND(FN, K, e, a, b, c, d, t + 1)              \
  ROUND(FN, K, d, e, a, b, c, t + 2)              \
  ROUND(FN, K, c, d, e, a, b, t + 3)              \
  ROUND(FN, K, b, c, d, e, a, t + 4)

#define TESSVAR_SHA1_ROUNDS(ROUND, CHOOSE, PARITY, MAJORITY)                                      \
  _Pragma("GCC unroll 4") for (int t = 0; t < 20; t += 5){TESSVAR_SHA1_FIVE_ROUNDS(               \
      ROUND, CHOOSE, 0x5a827999, t)} _Pragma("GCC unroll 4") for (int t = 20; t < 40; t += 5){    \
      TESSVAR_SHA1_FIVE_ROUNDS(ROUND, PARITY, 0x6ed9eba1,                                         \
                               t)} _Pragma("GCC unroll 4") for (int t = 40; t < 60;               \
                                                                t += 5){TESSVAR_SHA1_FIVE_ROUNDS( \
      ROUND, MAJORITY, 0x8f1bbcdc, t)} _Pragma("GCC unroll 4") for (int t = 60; t < 80; t += 5) { \
    TESSVAR_SHA1_FIVE_ROUNDS(ROUND, PARITY, 0xca62c1d6, t)                                        \
  }
