#pragma once
// Driving real windows from a test: pumping this thread's messages until something holds.

#include <windows.h>

#include <functional>

namespace tessvar::win32::testing {

// Dispatches this thread's messages until `done` holds or `timeoutMs` passes; whether it held.
bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);

// Dispatches the messages already waiting, for up to `ms` milliseconds.
void pumpFor(DWORD ms);

}  // namespace tessvar::win32::testing
