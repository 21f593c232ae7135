#pragma once
// Message boxes as QMessageBox, shown on the GUI thread.

#include <QPointer>
#include <QWidget>

#include "base/message_box.h"

namespace tessvar::qt {

// Task-modal boxes block every window of the program until dismissed; others leave the windows
// usable (an owner is then blocked alone). Texts show as plain text. GUI thread.
class QtMessageBoxes final : public MessageBoxes {
 public:
  // Boxes owned by BoxOwner::MainWindow get `mainWindow` as their parent once it is set.
  QtMessageBoxes() = default;

  // The window that BoxOwner::MainWindow names. GUI thread.
  void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override;
  // Returns 0 for OK, kTimedOut when the time ran out first.
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t timeoutMs) override;

  // The result of a timed box that closed itself: the platform's time-out answer minus 1.
  static constexpr std::int32_t kTimedOut = 32000 - 1;

 private:
  // Shows the box and waits for its end; returns its result code.
  int runBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
             std::int32_t timeoutMs);

  QPointer<QWidget> mainWindow_;
};

}  // namespace tessvar::qt
