#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>

#include "cli/binary_stdio.h"

namespace tessvar::cli {

void useBinaryStdio() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

bool standardInputOpen() {
  // -1: no such descriptor; -2: a descriptor with no stream behind it (no console).
  const std::intptr_t handle = _get_osfhandle(_fileno(stdin));
  return handle != -1 && handle != -2;
}

}  // namespace tessvar::cli
