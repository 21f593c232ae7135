#pragma once
// The clipboard, as text in the system code page.

#include <functional>
#include <memory>
#include <optional>

#include "base/text.h"

namespace tessvar {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the whole clipboard content with `text`; false when the clipboard could not be
  // written. GUI thread.
  virtual bool setText(const Text& text) = 0;
  // As setText with `*text`, which the clipboard may keep instead of copying it (a copy of a
  // million rows). GUI thread.
  virtual bool setSharedText(std::shared_ptr<const Text> text) { return setText(*text); }
  // The clipboard's text, or nothing when it holds no text or could not be read. GUI thread.
  virtual std::optional<Text> text() { return std::nullopt; }
  // A writer that does what setText does from any thread and may outlive this object, so a
  // copy of a million rows need not hold the GUI thread while the platform takes its bytes;
  // empty where only the GUI thread may write. GUI thread; the writer, any thread.
  using AnyThreadWriter = std::function<bool(const Text& text)>;
  virtual AnyThreadWriter anyThreadWriter() const { return {}; }
};

}  // namespace tessvar
