#include "base/message_box.h"

namespace tessvar {

void showMessageBox(MessageBoxes& boxes, const Text& text, std::uint32_t flags, const Text& title,
                    BoxOwner owner) {
  if ((flags & kBoxSystemModal) == 0) flags |= kBoxTaskModal;
  boxes.showBox(text, flags, title, owner);
}

std::int32_t showTimedMessage(MessageBoxes& boxes, const Text& text, std::uint32_t flags,
                              const Text& title, BoxOwner owner, std::int32_t timeoutMs) {
  return boxes.showTimedBox(text, flags, title, owner, timeoutMs);
}

}  // namespace tessvar
