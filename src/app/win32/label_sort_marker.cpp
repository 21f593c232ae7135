#include "app/win32/label_sort_marker.h"

namespace tessvar::win32 {

Text LabelSortMarker::text() const {
  const int length = GetWindowTextLengthA(label_);
  Text text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(label_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace tessvar::win32
