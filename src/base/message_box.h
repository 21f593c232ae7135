#pragma once
// Message boxes, behind a port that every front end fills.

#include <cstdint>

#include "base/text.h"
#include "base/ui_text.h"

namespace tessvar {

// Windows message-box flag values, which the boxes of every front end take.
inline constexpr std::uint32_t kBoxNoIcon = 0;
inline constexpr std::uint32_t kBoxIconError = 16;        // MB_ICONERROR
inline constexpr std::uint32_t kBoxIconInformation = 64;  // MB_ICONINFORMATION
inline constexpr std::uint32_t kBoxSystemModal = 0x1000;  // MB_SYSTEMMODAL
inline constexpr std::uint32_t kBoxTaskModal = 0x2000;    // MB_TASKMODAL

// The window a box belongs to.
enum class BoxOwner { None, MainWindow };

// What a front end does to show a box.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a box with one OK button and returns when it is dismissed. Any thread: the front end
  // carries it to its GUI thread where it has one.
  virtual void showBox(const Text& text, std::uint32_t flags, const Text& title,
                       BoxOwner owner) = 0;
  // Shows a box that closes itself after `timeoutMs`; the result is the pressed button's number
  // minus 1 (0 for OK). Any thread, as showBox.
  virtual std::int32_t showTimedBox(const Text& text, std::uint32_t flags, const Text& title,
                                    BoxOwner owner, std::int32_t timeoutMs) = 0;
};

// A box that waits until dismissed; task-modal unless system-modal. Any thread.
void showMessageBox(MessageBoxes& boxes, const Text& text, std::uint32_t flags = kBoxNoIcon,
                    const Text& title = uiText(UiText::TitleInfo), BoxOwner owner = BoxOwner::None);

// A box that closes itself; its flags go to the platform unchanged. Any thread.
std::int32_t showTimedMessage(MessageBoxes& boxes, const Text& text,
                              std::uint32_t flags = kBoxIconInformation,
                              const Text& title = uiText(UiText::TitleHint),
                              BoxOwner owner = BoxOwner::None, std::int32_t timeoutMs = 5000);

}  // namespace tessvar
