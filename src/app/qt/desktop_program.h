#pragma once
// Start-up of the desktop program: the exit clean-up, the fault report, MainWindow and the
// event loop.

#include <functional>

namespace tessvar::qt {

class MainWindow;

// Starts the program and runs its event loop; the process ends through exitProgram, with 0 when
// the main window is closed and -1 after a fault. `afterShow`, when set, runs once the window
// is shown (tools and tests drive the window through it). Files named on the command line
// after Qt's own options are scanned first, as a drop of them would be, and the sum files of
// "--check FILE" are verified. First thread; never returns.
[[noreturn]] void runDesktopProgram(int argc, char** argv,
                                    const std::function<void(MainWindow&)>& afterShow = {});

}  // namespace tessvar::qt
