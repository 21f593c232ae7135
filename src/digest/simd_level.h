#pragma once
// Which vector instructions the many-message digests may use on this processor.

#include <optional>
#include <string_view>

namespace tessvar {

// Ordered from least to most: a level implies every level below it on x86-64.
enum class SimdLevel { scalar = 0, avx2 = 1, avx512 = 2 };

// The highest level this processor runs (AVX-512 needs F, BW and VL). Any thread.
SimdLevel processorSimdLevel();

// Whether the processor has the SHA instructions (SHA-1 and SHA-256 rounds). Any thread.
bool processorHasShaExtensions();

// "scalar", "avx2" or "avx512" as a level; nothing for any other text. Any thread.
std::optional<SimdLevel> parseSimdLevel(std::string_view name);

// The level a TESSVAR_SIMD setting (null when unset) gives on a processor that runs up to
// `processor`: the named level when it is valid and not above the processor's, else the
// processor's. Any thread.
SimdLevel simdLevelFromSetting(const char* setting, SimdLevel processor);

// The level the digests use: the processor's, lowered to the one named by the environment
// variable TESSVAR_SIMD when that is set, valid and not above the processor's. Read once. Any
// thread.
SimdLevel activeSimdLevel();

// The lowercase name of `level`, as parseSimdLevel reads it. Any thread.
std::string_view simdLevelName(SimdLevel level);

}  // namespace tessvar
