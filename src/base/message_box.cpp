/*
 * Forwards both kinds of box to the front end's port and fixes what they block: the waiting box
 * the whole program, the timed one its owner.
 */
#include "base/message_box.h"

namespace tessvar {

void showMessageBox(MessageBoxes& boxes, const Text& text, BoxIcon icon, const Text& title,
                    BoxOwner owner) {
  boxes.showBox(text, BoxStyle{icon, BoxModality::Task}, title, owner);
}

std::int32_t showTimedMessage(MessageBoxes& boxes, const Text& text, BoxIcon icon,
                              const Text& title, BoxOwner owner, std::int32_t timeoutMs) {
  return boxes.showTimedBox(text, BoxStyle{icon, BoxModality::Owner}, title, owner, timeoutMs);
}

}  // namespace tessvar
