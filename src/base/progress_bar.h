#pragma once
// A progress bar as the engine sees it: a position from 0 to 100.

#include <cstdint>

namespace tessvar {

class ProgressBar {
 public:
  virtual ~ProgressBar() = default;
  // Moves the bar; values outside 0..100 show an empty or a full bar. The calling thread waits
  // until the bar has taken the position.
  virtual void setPosition(std::int32_t percent) = 0;
};

}  // namespace tessvar
