#include "app/common/scan_turns.h"

namespace tessvar {

bool ScanTurns::startOrWait(const Text& pathList) {
  if (running_) {
    waiting_.push_back(pathList);
    return false;
  }
  running_ = true;
  return true;
}

std::optional<Text> ScanTurns::next() {
  running_ = !waiting_.empty();
  if (!running_) return std::nullopt;
  Text pathList = std::move(waiting_.front());
  waiting_.pop_front();
  return pathList;
}

}  // namespace tessvar
