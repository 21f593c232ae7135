#pragma once
// The system clipboard through Qt.

#include "base/clipboard.h"

namespace tessvar::qt {

// Writes plain text to the application's clipboard. GUI thread.
class QtClipboard final : public Clipboard {
 public:
  bool setText(const Text& text) override;
};

}  // namespace tessvar::qt
