#pragma once
// The clipboard, as text in the system code page.

#include "base/text.h"

namespace tessvar {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the whole clipboard content with `text`; false when the clipboard could not be
  // written. GUI thread.
  virtual bool setText(const Text& text) = 0;
};

}  // namespace tessvar
