/*
 * Sets up the common launcher on the bridge's queue, with message boxes going through the GUI
 * thread.
 */
#include "app/qt/scan_launcher.h"

namespace tessvar::qt {

ScanLauncher::ScanLauncher(GuiBridge& bridge, ScanPorts ports, ProgressWindow& progress)
    : tessvar::ScanLauncher(bridge.queue(), ports, ScanBoxRoad::ThroughGuiThread),
      bridge_(bridge),
      progress_(progress) {}

}  // namespace tessvar::qt
