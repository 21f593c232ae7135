// The desktop program's test runner: a QApplication on the offscreen platform around
// GoogleTest. Started with --child=MODE it is instead the whole program, driven to one ending
// (see child_modes.cpp), for the tests of exit statuses.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <string>

#include "child_modes.h"

int main(int argc, char** argv) {
  // Set before Qt starts, and inherited by the children.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  for (int i = 1; i < argc; ++i) {
    const char* prefix = "--child=";
    if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
      tessvar::testing::runChildMode(argv[i] + std::strlen(prefix), argc, argv);
    }
  }
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
