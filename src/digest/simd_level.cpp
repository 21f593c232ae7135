#include "digest/simd_level.h"

#include <cstdlib>

namespace tessvar {

SimdLevel processorSimdLevel() {
#if defined(__x86_64__) || defined(__i386__)
  static const SimdLevel level = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl")) {
      return SimdLevel::avx512;
    }
    if (__builtin_cpu_supports("avx2")) return SimdLevel::avx2;
    return SimdLevel::scalar;
  }();
  return level;
#else
  return SimdLevel::scalar;
#endif
}

std::optional<SimdLevel> parseSimdLevel(std::string_view name) {
  for (SimdLevel level : {SimdLevel::scalar, SimdLevel::avx2, SimdLevel::avx512}) {
    if (name == simdLevelName(level)) return level;
  }
  return std::nullopt;
}

SimdLevel activeSimdLevel() {
  static const SimdLevel level = [] {
    const SimdLevel processor = processorSimdLevel();
    const char* asked = std::getenv("TESSVAR_SIMD");
    if (asked == nullptr) return processor;
    // An unknown name or one the processor cannot run leaves the processor's level: a typo
    // must not make the program fault on an illegal instruction.
    const std::optional<SimdLevel> named = parseSimdLevel(asked);
    if (!named || *named > processor) return processor;
    return *named;
  }();
  return level;
}

std::string_view simdLevelName(SimdLevel level) {
  switch (level) {
    case SimdLevel::avx512:
      return "avx512";
    case SimdLevel::avx2:
      return "avx2";
    case SimdLevel::scalar:
      break;
  }
  return "scalar";
}

}  // namespace tessvar
