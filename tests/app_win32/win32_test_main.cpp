// The window tests' entry: OLE and the common controls as the program has them, then GoogleTest.
#include <windows.h>

// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <ole2.h>

#include "app/win32/windowing.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tessvar::win32::initialiseWindowing();
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
