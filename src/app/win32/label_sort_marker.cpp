/*
 * Reads the marker from the label each time, keeping no copy.
 */
#include "app/win32/label_sort_marker.h"

#include "app/win32/window_text.h"

namespace tessvar::win32 {

Text LabelSortMarker::text() const { return windowText(label_); }

}  // namespace tessvar::win32
