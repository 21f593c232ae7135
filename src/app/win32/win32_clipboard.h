#pragma once
// The clipboard as CF_TEXT in the ANSI code page.

#include "app/common/clipboard.h"

namespace tessvar::win32 {

// Opens the clipboard without an owner window, empties it and hands it a movable, zero-filled
// global block with the text and its terminating zero byte; reads CF_TEXT back, which the
// system also makes from text another program put there as UTF-16. GUI thread; the clipboard
// belongs to no window, so its writer serves any thread.
class Win32Clipboard final : public Clipboard {
 public:
  bool setText(const Text& text) override;
  std::optional<Text> text() override;
  AnyThreadWriter anyThreadWriter() const override;
};

}  // namespace tessvar::win32
