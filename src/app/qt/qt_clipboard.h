#pragma once
// The system clipboard through Qt.

#include "app/common/clipboard.h"

namespace tessvar::qt {

// Reads and writes plain text on the application's clipboard. GUI thread.
class QtClipboard final : public Clipboard {
 public:
  bool setText(const Text& text) override;
  // Keeps `text` and converts it only when someone reads the clipboard, so a copy of a million
  // rows is set at once and held once.
  bool setSharedText(std::shared_ptr<const Text> text) override;
  // The clipboard's plain text; nothing when it holds none (a picture, a copied file only).
  std::optional<Text> text() override;
};

}  // namespace tessvar::qt
