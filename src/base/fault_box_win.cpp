/*
 * Shows the fault in an error box, task-modal because it has no owner window to block.
 */
#include <windows.h>

#include "base/fault.h"

namespace tessvar {

void showPlainFaultBox(std::int32_t code, const Text& text) {
  const Text body = "Fault " + std::to_string(code) + "\r\n" + text;
  MessageBoxA(nullptr, body.c_str(), "Tessvar", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace tessvar
