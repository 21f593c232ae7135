#pragma once
// Message boxes that record what they would show, from any thread, and return at once.

#include <mutex>
#include <string>
#include <vector>

#include "base/message_box.h"

namespace tessvar::win32::testing {

class RecordingBoxes final : public MessageBoxes {
 public:
  void showBox(const Text& text, std::uint32_t flags, const Text& title, BoxOwner) override {
    record("box " + title + " " + std::to_string(flags) + " " + text);
  }
  std::int32_t showTimedBox(const Text& text, std::uint32_t flags, const Text& title, BoxOwner,
                            std::int32_t timeoutMs) override {
    record("timed " + title + " " + std::to_string(flags) + " " + std::to_string(timeoutMs) + " " +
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
