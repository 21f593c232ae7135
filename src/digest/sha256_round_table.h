#pragma once
// The 64 rounds of a SHA-256 block for kernels that keep their own words a..h: ROUND(a, b, c,
// d, e, f, g, h, t) makes schedule word t, adds round t into h and d; the roles of the eight
// words turn from round to round instead of the words moving, and come back after eight.

#define TESSVAR_SHA256_EIGHT_ROUNDS(ROUND, t) \
  ROUND(a, b, c, d, e, f, g, h, t)            \
  ROUND(h, a, b, c, d, e, f, g, t + 1)        \
  ROUND(g, h, a, b, c, d, e, f, t + 2)        \
  ROUND(f, g, h, a, b, c, d, e, t + 3)        \
  ROUND(e, f, g, h, a, b, c, d, t + 4)        \
  ROUND(d, e, f, g, h, a, b, c, t + 5)        \
  ROUND(c, d, e, f, g, h, a, b, t + 6)        \
  ROUND(b, c, d, e, f, g, h, a, t + 7)

#define TESSVAR_SHA256_ROUNDS(ROUND) \
  _Pragma("GCC unroll 8") for (int t = 0; t < 64; t += 8) { TESSVAR_SHA256_EIGHT_ROUNDS(ROUND, t) }

// DO(word, index) for each of the eight chaining words in order.
#define TESSVAR_SHA256_FOR_EACH_WORD(DO) \
  DO(a, 0) DO(b, 1) DO(c, 2) DO(d, 3) DO(e, 4) DO(f, 5) DO(g, 6) DO(h, 7)
