#pragma once
// The text view: every row as a block of lines, each closed by a separator line.

#include "base/text.h"
#include "results/result_table.h"
#include "scan/scan_ports.h"

namespace tessvar {

// One row's block of the text view: its labelled lines and the separator line. Any thread.
Text textViewBlock(const ResultRow& cells);

// The whole text of the text view for the table as it stands. The table's thread.
Text buildTextViewText(const ResultTable& table);

// Replaces the text view's text with buildTextViewText and puts the caret at its end. The
// table's thread.
void rebuildTextView(const ResultTable& table, ScanView& view);

}  // namespace tessvar
