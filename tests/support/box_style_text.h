#pragma once
// A box's style as a short word pair, for recording boxes whose lines a test compares.

#include <string>

#include "base/message_box.h"

namespace tessvar {

// "information task", "error task", "no-icon owner", …: the icon, then what the box blocks.
inline std::string boxStyleText(BoxStyle style) {
  std::string text;
  switch (style.icon) {
    case BoxIcon::None:
      text = "no-icon";
      break;
    case BoxIcon::Error:
      text = "error";
      break;
    case BoxIcon::Information:
      text = "information";
      break;
  }
  text += style.modality == BoxModality::Task ? " task" : " owner";
  return text;
}

}  // namespace tessvar
