#pragma once
// The column sort of the result table: sizes by number, times by time point, every other column
// in byte-wise text order, optionally blind to ASCII case.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "base/text.h"
#include "results/result_table.h"
#include "results/sort_marker.h"

namespace tessvar {

// -1, 0 or 1 as `a` sorts before, with or after `b`: bytes compare as unsigned 0..255, each text
// ends at its first zero byte, and a proper prefix sorts first. No locale. Any thread.
std::int32_t compareTextBytes(std::string_view a, std::string_view b);

// `text` up to its first zero byte with 'a'..'z' raised to 'A'..'Z'; bytes inside multi-byte
// characters of `codePage` stay as they are. Any thread.
Text upperCaseAscii(std::string_view text, const CodePage& codePage = CodePage::system());

// Sorts every row by `column` (any but the path), in one reorderRows call: the size column by
// number of bytes, the time column by time point, the others by text. A size or time cell that
// reads as no value (empty, or any other text) sorts before every value, among its like by text.
// Rows with equal keys come out in the reverse of their previous order, in both directions. The
// table's thread.
void sortResultColumn(ResultTable& table, std::int32_t column, bool ascending, bool caseSensitive,
                      const CodePage& codePage = CodePage::system());

// The order in which sortResultColumn puts `rowCount` rows whose cells of `column` read as
// `cellOf` says: old row indices, first to last. Any thread.
std::vector<std::int32_t> sortedRowOrder(std::int32_t rowCount,
                                         const std::function<Text(std::int32_t row)>& cellOf,
                                         std::int32_t column, bool ascending, bool caseSensitive,
                                         const CodePage& codePage = CodePage::system());

// A click on the header of `column`: sorts it the way `marker` says, then flips the marker.
// The name column is case-sensitive, the others are not; the path column does not sort.
// GUI thread.
void onResultHeaderClick(ResultTable& table, SortMarker& marker, std::int32_t column);

}  // namespace tessvar
