#pragma once
// The one way out of the process: exit clean-ups, then the status.

#include <cstdint>

namespace tessvar {

// A routine run once when the process ends.
using ExitCleanup = void (*)();

// Adds `routine` to the exit clean-ups; a routine already there is not added again. Any thread.
void registerExitCleanup(ExitCleanup routine);

// Runs the exit clean-ups once and ends the process with `status` at once, without running
// global destructors, so threads still at work cannot race them. Any thread; never returns.
[[noreturn]] void exitProgram(std::int32_t status);

}  // namespace tessvar
