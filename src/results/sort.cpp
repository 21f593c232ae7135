#include "results/sort.h"

#include <algorithm>
#include <vector>

namespace tessvar {
namespace {

// Marker texts: "1" makes the next click sort ascending; anything else, descending.
constexpr std::string_view kNextAscending = "1";
constexpr std::string_view kNextDescending = "2";

bool isSmallAsciiLetter(char byte) { return byte >= 'a' && byte <= 'z'; }

// The part of `text` a C string would see.
std::string_view untilZeroByte(std::string_view text) {
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

// One row to sort: the first eight key bytes as a big-endian number, so most comparisons never
// touch the key itself. Keys hold no zero byte, so zero padding sorts a shorter key first.
struct SortEntry {
  std::uint64_t prefix;
  std::int32_t row;
};

std::uint64_t keyPrefix(std::string_view key) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const auto byte = i < key.size() ? static_cast<unsigned char>(key[i]) : 0u;
    prefix = (prefix << 8) | byte;
  }
  return prefix;
}

// Raises the single-byte small letters of `text` in place.
void raiseSmallLetters(char* text, std::size_t size, const CodePage& codePage) {
  if (codePage.isUtf8()) {
    // No byte of a UTF-8 multi-byte character is below 0x80: every small letter stands alone.
    for (std::size_t pos = 0; pos < size; ++pos) {
      if (isSmallAsciiLetter(text[pos])) text[pos] = static_cast<char>(text[pos] - 0x20);
    }
    return;
  }
  const std::string_view view(text, size);
  for (std::size_t pos = 0; pos < size;) {
    const std::size_t length = codePage.charLength(view, pos);
    if (length == 1 && isSmallAsciiLetter(text[pos])) {
      text[pos] = static_cast<char>(text[pos] - 0x20);
    }
    pos += length;
  }
}

// The sort keys of every row, end to end in one buffer: one allocation instead of one per row.
class SortKeys {
 public:
  SortKeys(const ResultTable& table, std::int32_t column, bool caseSensitive,
           const CodePage& codePage) {
    const auto rows = static_cast<std::size_t>(table.rowCount());
    starts_.reserve(rows + 1);
    for (std::size_t row = 0; row < rows; ++row) {
      starts_.push_back(bytes_.size());
      const Text text = table.cellText(static_cast<std::int32_t>(row), column);
      const std::string_view key = untilZeroByte(text);
      bytes_.append(key);
      if (!caseSensitive) raiseSmallLetters(bytes_.data() + starts_.back(), key.size(), codePage);
    }
    starts_.push_back(bytes_.size());
  }

  std::size_t size() const { return starts_.size() - 1; }
  std::string_view operator[](std::size_t row) const {
    return std::string_view(bytes_).substr(starts_[row], starts_[row + 1] - starts_[row]);
  }

 private:
  Text bytes_;
  std::vector<std::size_t> starts_;
};

// Old row indices in their sorted order. Equal keys go latest-first in both directions, the
// order in which the table has always placed ties.
std::vector<std::int32_t> sortedOrder(const SortKeys& keys, bool ascending) {
  std::vector<SortEntry> entries(keys.size());
  for (std::size_t row = 0; row < keys.size(); ++row) {
    entries[row] = {keyPrefix(keys[row]), static_cast<std::int32_t>(row)};
  }
  std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
    int order = 0;
    if (a.prefix != b.prefix) {
      order = a.prefix < b.prefix ? -1 : 1;
    } else {
      order = keys[static_cast<std::size_t>(a.row)].compare(keys[static_cast<std::size_t>(b.row)]);
    }
    if (order != 0) return ascending ? order < 0 : order > 0;
    return a.row > b.row;
  });
  std::vector<std::int32_t> order(entries.size());
  for (std::size_t p = 0; p < entries.size(); ++p) order[p] = entries[p].row;
  return order;
}

}  // namespace

std::int32_t compareTextBytes(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned char, and a proper prefix sorts first.
  const int order = untilZeroByte(a).compare(untilZeroByte(b));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

Text upperCaseAscii(std::string_view text, const CodePage& codePage) {
  Text upper(untilZeroByte(text));
  raiseSmallLetters(upper.data(), upper.size(), codePage);
  return upper;
}

void sortResultColumn(ResultTable& table, std::int32_t column, bool ascending, bool caseSensitive,
                      const CodePage& codePage) {
  const SortKeys keys(table, column, caseSensitive, codePage);
  const std::vector<std::int32_t> order = sortedOrder(keys, ascending);
  table.reorderRows(order);
}

void onResultHeaderClick(ResultTable& table, SortMarker& marker, std::int32_t column) {
  if (table.rowCount() < 1) return;
  if (column < 0 || column >= columnIndex(ResultColumn::Path)) return;
  const bool ascending = compareTextBytes(marker.text(), kNextAscending) == 0;
  const bool caseSensitive = column == columnIndex(ResultColumn::Name);
  sortResultColumn(table, column, ascending, caseSensitive);
  marker.setText(Text(ascending ? kNextDescending : kNextAscending));
}

}  // namespace tessvar
