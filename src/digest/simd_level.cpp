#include "digest/simd_level.h"

#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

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

bool processorHasShaExtensions() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 7, sub-leaf 0: EBX bit 29 is SHA; the rounds also need SSE4.1 (leaf 1, ECX bit 19).
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0 || (ebx & (1u << 29)) == 0) {
      return false;
    }
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1u << 19)) != 0;
  }();
  return has;
#else
  return false;
#endif
}

std::optional<SimdLevel> parseSimdLevel(std::string_view name) {
  for (SimdLevel level : {SimdLevel::scalar, SimdLevel::avx2, SimdLevel::avx512}) {
    if (name == simdLevelName(level)) return level;
  }
  return std::nullopt;
}

SimdLevel simdLevelFromSetting(const char* setting, SimdLevel processor) {
  if (setting == nullptr) return processor;
  // An unknown name or one the processor cannot run leaves the processor's level: a typo must
  // not make the program fault on an illegal instruction.
  const std::optional<SimdLevel> named = parseSimdLevel(setting);
  if (!named || *named > processor) return processor;
  return *named;
}

SimdLevel activeSimdLevel() {
  static const SimdLevel level =
      simdLevelFromSetting(std::getenv("TESSVAR_SIMD"), processorSimdLevel());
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
