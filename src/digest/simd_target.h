#pragma once
// Per-function instruction sets, so that the rest of the program is built for any x86-64 and the
// vector code runs only after the processor has been asked.

#include <immintrin.h>

#define TESSVAR_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
#define TESSVAR_TARGET_AVX2 __attribute__((target("avx2")))
#define TESSVAR_INLINE_AVX512 inline __attribute__((always_inline)) TESSVAR_TARGET_AVX512
#define TESSVAR_INLINE_AVX2 inline __attribute__((always_inline)) TESSVAR_TARGET_AVX2
