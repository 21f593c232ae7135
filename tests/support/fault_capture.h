#pragma once
// What the death tests of the fault road need on both platforms.

#include <cstdio>

#include "base/fault.h"

namespace tessvar::testing {

// The exit status that exitProgram(-1) leaves, as the test framework reads it back.
#ifdef _WIN32
inline constexpr int kStatusMinusOne = -1;  // the whole 32-bit exit code
#else
inline constexpr int kStatusMinusOne = 255;  // POSIX keeps the low 8 bits
#endif

// Installs a handler that writes "fault CODE: TEXT" to standard error, so a death test can read
// the fault without the plain box (a real message box on Windows). Call inside the death test.
inline void printFaultsToStandardError() {
  setFaultHandler([](std::int32_t code, const Text& text) {
    std::fprintf(stderr, "fault %d: %s", static_cast<int>(code), text.c_str());
    std::fflush(stderr);
    return true;
  });
}

}  // namespace tessvar::testing
