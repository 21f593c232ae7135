#pragma once
// Message boxes that record what they would show, from any thread, and return at once.

#include <mutex>
#include <string>
#include <vector>

#include "base/message_box.h"
#include "support/box_style_text.h"

namespace tessvar::win32::testing {

class RecordingBoxes final : public MessageBoxes {
 public:
  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner) override {
    record("box " + title + " " + boxStyleText(style) + " " + text);
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner,
                            std::int32_t timeoutMs) override {
    record("timed " + title + " " + boxStyleText(style) + " " + std::to_string(timeoutMs) + " " +
           text);
    return 0;
  }
  // Every box so far, oldest first.
  std::vector<std::string> shown() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }
  void clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    shown_.clear();
  }

 private:
  void record(std::string line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    shown_.push_back(std::move(line));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> shown_;
};

}  // namespace tessvar::win32::testing
