// The desktop program's entry: everything happens in runDesktopProgram.

#include "app/qt/desktop_program.h"

int main(int argc, char** argv) { tessvar::qt::runDesktopProgram(argc, argv); }
