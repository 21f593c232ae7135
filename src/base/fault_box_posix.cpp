/*
 * Writes the fault's code and text to standard error, flushed at once.
 */
#include <cstdio>

#include "base/fault.h"

namespace tessvar {

void showPlainFaultBox(std::int32_t code, const Text& text) {
  std::fprintf(stderr, "fault %d: %s", static_cast<int>(code), text.c_str());
  std::fflush(stderr);
}

}  // namespace tessvar
