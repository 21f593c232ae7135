/*
 * Converts between Text and the label's own string, keeping no second copy.
 */
#include "app/qt/label_sort_marker.h"

#include "app/qt/qtext.h"

namespace tessvar::qt {

Text LabelSortMarker::text() const { return toText(label_.text()); }

void LabelSortMarker::setText(const Text& text) { label_.setText(toQString(text)); }

}  // namespace tessvar::qt
