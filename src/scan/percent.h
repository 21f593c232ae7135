#pragma once
// Progress percentages as the bars show them.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tessvar {

// trunc((part / whole) * 100), quotient and product each in double precision. A whole of 0 or
// less counts as reached (100) once anything is done. Any thread.
inline std::int32_t truncatedPercent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return part > 0 ? 100 : 0;
  const double quotient = static_cast<double>(part) / static_cast<double>(whole);
  const double percent = std::trunc(quotient * 100.0);
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  return percent >= kMax ? std::numeric_limits<std::int32_t>::max()
                         : static_cast<std::int32_t>(percent);
}

}  // namespace tessvar
