#pragma once
// The sort marker kept as the text of the hidden label 标签1, deliberately: the direction of the
// next header click behaves exactly as it always has.

#include <windows.h>

#include "results/sort_marker.h"

namespace tessvar::win32 {

// GUI thread.
class LabelSortMarker final : public SortMarker {
 public:
  explicit LabelSortMarker(HWND label) : label_(label) {}

  Text text() const override;
  void setText(const Text& text) override { SetWindowTextA(label_, text.c_str()); }

 private:
  HWND label_;
};

}  // namespace tessvar::win32
