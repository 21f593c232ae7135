/*
 * Admits one scan at a time and hands out the waiting lists first in, first out.
 */
#include "app/common/scan_turns.h"

namespace tessvar {

bool ScanTurns::startOrWait(const TextList& paths) {
  if (running_) {
    waiting_.push_back(paths);
    return false;
  }
  running_ = true;
  return true;
}

std::optional<TextList> ScanTurns::next() {
  // Stays true if a list waits, so newcomers queue behind it.
  running_ = !waiting_.empty();
  if (!running_) return std::nullopt;
  TextList paths = std::move(waiting_.front());
  waiting_.pop_front();
  return paths;
}

}  // namespace tessvar
