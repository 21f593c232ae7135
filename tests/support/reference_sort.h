#pragma once
// The table's sort as it has always been defined, kept as the reference the fast sort must
// match: repeatedly take the smallest (or largest) key, the latest of equals, out of the
// remaining rows. Quadratic on purpose. Size and time cells that read as a value compare by it
// (read here with regular expressions, apart from the sort's own reader) and come after every
// cell that does not.

#include <cstddef>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "results/result_table.h"
#include "results/sort.h"

namespace tessvar::testing {

// The value of a size or time cell as a list of numbers compared in turn; nothing for text.
inline std::optional<std::vector<long long>> referenceValue(std::int32_t column, Text text) {
  text = text.substr(0, text.find('\0'));
  static const std::regex size("-?[0-9]{1,19}");
  static const std::regex time(
      "([0-9]{1,8})-([0-9]{1,2})-([0-9]{1,2}) ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})");
  std::smatch match;
  if (column == columnIndex(ResultColumn::Size) && std::regex_match(text, size)) {
    try {
      return std::vector<long long>{std::stoll(text)};
    } catch (const std::out_of_range&) {
      return std::nullopt;
    }
  }
  if (column == columnIndex(ResultColumn::Modified) && std::regex_match(text, match, time)) {
    std::vector<long long> parts;
    for (std::size_t i = 1; i < match.size(); ++i) parts.push_back(std::stoll(match[i].str()));
    return parts;
  }
  return std::nullopt;
}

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
      const auto bestValue = referenceValue(column, bestText);
      const auto value = referenceValue(column, text);
      std::int32_t d = 0;
      if (bestValue && value) {
        d = *bestValue < *value ? -1 : (*value < *bestValue ? 1 : 0);
      } else if (bestValue || value) {
        d = bestValue ? 1 : -1;
      } else {
        d = compareTextBytes(bestText, text);
      }
      if (ascending ? d >= 0 : d <= 0) best = p;
    }
    order.push_back(entries[best].row);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(best));
  }
  if (!entries.empty()) order.push_back(entries.front().row);
  return order;
}

}  // namespace tessvar::testing
