#pragma once
// Start-up of the Windows program: the exit clean-up, the fault report, MainWindow and the
// message loop.

#include <windows.h>

#include <functional>

namespace tessvar::win32 {

class MainWindow;

// Starts the program and runs its message loop; the process ends through exitProgram, with 0
// when the main window is closed and -1 after a fault. `afterShow`, when set, runs once the
// window is shown (tools drive the window through it). Files named on the command line are
// scanned first, as a drop of them would be; sum files named by "--check" are verified then.
// First thread; never returns.
[[noreturn]] void runDesktopProgram(HINSTANCE instance,
                                    const std::function<void(MainWindow&)>& afterShow = {});

}  // namespace tessvar::win32
