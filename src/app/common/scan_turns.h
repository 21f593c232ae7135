#pragma once
// One scan at a time: the path lists asked for while a scan runs wait their turn, in order.
// The pending path list and the progress window serve one scan, so later ones queue.

#include <cstddef>
#include <deque>
#include <optional>

#include "base/text_list.h"

namespace tessvar {

// The GUI thread's book of the running scan and those that wait. GUI thread.
class ScanTurns {
 public:
  // True when the scan of `paths` starts now (it is then the running one); otherwise it
  // waits behind the running one.
  bool startOrWait(const TextList& paths);
  // The running scan has ended (or could not start): the paths whose scan starts next, if
  // some wait; they are then the running scan's.
  std::optional<TextList> next();
  // No scan waits: the progress window may close when the running one asks.
  bool nothingWaits() const { return waiting_.empty(); }
  // No scan runs and none waits.
  bool idle() const { return !running_ && waiting_.empty(); }
  // The scans waiting behind the running one.
  std::size_t waitingCount() const { return waiting_.size(); }

 private:
  std::deque<TextList> waiting_;
  bool running_ = false;
};

}  // namespace tessvar
