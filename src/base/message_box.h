#pragma once
// Message boxes, behind a port that every front end fills.

#include <cstdint>

#include "base/text.h"
#include "base/ui_text.h"

namespace tessvar {

// The picture a box shows beside its text.
enum class BoxIcon { None, Error, Information };

// The windows a box blocks while it is up.
enum class BoxModality {
  Owner,  // only its owner window, when it has one
  Task,   // every window of the program
};

// How a box looks and what it blocks; each front end turns it into its own terms.
struct BoxStyle {
  BoxIcon icon = BoxIcon::None;
  BoxModality modality = BoxModality::Owner;
  bool operator==(const BoxStyle&) const = default;
};

// The window a box belongs to.
enum class BoxOwner { None, MainWindow };

// What a front end does to show a box.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a box with one OK button and returns when it is dismissed. Any thread: the front end
  // carries it to its GUI thread where it has one.
  virtual void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) = 0;
  // Shows a box that closes itself after `timeoutMs`; the result is the pressed button's number
  // minus 1 (0 for OK). Any thread, as showBox.
  virtual std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title,
                                    BoxOwner owner, std::int32_t timeoutMs) = 0;
};

// A task-modal box that waits until dismissed. Any thread.
void showMessageBox(MessageBoxes& boxes, const Text& text, BoxIcon icon = BoxIcon::None,
                    const Text& title = uiText(UiText::TitleInfo), BoxOwner owner = BoxOwner::None);

// A box that closes itself and blocks only its owner window. Any thread.
std::int32_t showTimedMessage(MessageBoxes& boxes, const Text& text,
                              BoxIcon icon = BoxIcon::Information,
                              const Text& title = uiText(UiText::TitleHint),
                              BoxOwner owner = BoxOwner::None, std::int32_t timeoutMs = 5000);

}  // namespace tessvar
