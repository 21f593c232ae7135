#pragma once
// The fault road: an internal fault is reported once and ends the process with status -1.

#include <cstdint>
#include <functional>
#include <source_location>

#include "base/text.h"

namespace tessvar {

// Fault codes raised by the program's own logic; the platform layer uses kFaultPlatform.
inline constexpr std::int32_t kFaultPlatform = 0;
inline constexpr std::int32_t kFaultIndexAboveRange = 1;
inline constexpr std::int32_t kFaultIndexBelowOne = 4;

// Receives a fault's code and text; true means it has been shown to the user.
using FaultHandler = std::function<bool(std::int32_t code, const Text& text)>;

// Installs the routine that receives faults; an empty one removes it. Any thread, before the
// faults it should see.
void setFaultHandler(FaultHandler handler);

// Reports the fault through the installed handler (or the plain box) and ends the process with
// status -1; never returns. The place is recorded from the caller. Any thread.
[[noreturn]] void raiseFault(std::int32_t code, const Text& message,
                             std::source_location where = std::source_location::current());

// The fault text for a message and its two position integers. Any thread.
Text buildFaultText(const Text& message, std::int32_t routineId, std::int32_t position);

// Shows a fault that no handler has shown (standard error on Linux, an error box on Windows).
// Any thread.
void showPlainFaultBox(std::int32_t code, const Text& text);

}  // namespace tessvar
