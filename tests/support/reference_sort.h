#pragma once
// The table's sort as it has always been defined, kept as the reference the fast sort must
// match: repeatedly take the smallest (or largest) key, the latest of equals, out of the
// remaining rows. Quadratic on purpose.

#include <cstddef>
#include <vector>

#include "base/code_page.h"
#include "base/result_table.h"
#include "results/sort.h"

namespace tessvar::testing {

inline std::vector<std::int32_t> selectionOrder(const ResultTable& table, std::int32_t column,
                                                bool ascending, bool caseSensitive,
                                                const CodePage& page = CodePage::system()) {
  struct Entry {
    Text text;
    std::int32_t row;
  };
  std::vector<Entry> entries;
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    entries.push_back({table.cellText(row, column), row});
  }
  std::vector<std::int32_t> order;
  while (entries.size() >= 2) {
    std::size_t best = 0;
    for (std::size_t p = 1; p < entries.size(); ++p) {
      Text bestText = entries[best].text;
      Text text = entries[p].text;
      if (!caseSensitive) {
        bestText = upperCaseAscii(bestText, page);
        text = upperCaseAscii(text, page);
      }
      const std::int32_t d = compareTextBytes(bestText, text);
      if (ascending ? d >= 0 : d <= 0) best = p;
    }
    order.push_back(entries[best].row);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(best));
  }
  if (!entries.empty()) order.push_back(entries.front().row);
  return order;
}

}  // namespace tessvar::testing
