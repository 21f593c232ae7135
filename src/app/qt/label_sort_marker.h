#pragma once
// The sort marker kept as the text of a hidden label, deliberately: the direction of the next
// header click behaves exactly as it always has.

#include <QLabel>

#include "results/sort_marker.h"

namespace tessvar::qt {

// Reads and writes the text of `label`, which must outlive the marker. GUI thread.
class LabelSortMarker final : public SortMarker {
 public:
  explicit LabelSortMarker(QLabel& label) : label_(label) {}
  Text text() const override;
  void setText(const Text& text) override;

 private:
  QLabel& label_;
};

}  // namespace tessvar::qt
