#pragma once
// The sort marker: a text that says which way the next header click sorts. Kept as the text of
// a hidden label on purpose, so the direction behaves exactly as it always has.

#include "base/text.h"

namespace tessvar {

class SortMarker {
 public:
  virtual ~SortMarker() = default;
  // The marker's text. GUI thread.
  virtual Text text() const = 0;
  // Replaces the marker's text. GUI thread.
  virtual void setText(const Text& text) = 0;
};

}  // namespace tessvar
