#include "results/sort.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace tessvar {
namespace {

// Marker texts: "1" makes the next click sort ascending; anything else, descending. Deliberate:
// the direction lives in the text of a hidden label, not in a flag, so whatever sets that label
// steers the next click as it always has.
constexpr std::string_view kNextAscending = "1";
constexpr std::string_view kNextDescending = "2";

bool isSmallAsciiLetter(char byte) { return byte >= 'a' && byte <= 'z'; }

// The part of `text` a C string would see.
std::string_view untilZeroByte(std::string_view text) {
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

// One row to sort. Size and time cells that read as a value sort by it (group 1); every other
// cell sorts by its text (group 0, before all values, as the empty text sorts first). The first
// eight key bytes as a big-endian number spare most comparisons the key itself.
struct SortEntry {
  std::int32_t group;
  std::int64_t value;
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

// Reads an unsigned decimal number of at most `maxDigits` digits at `pos`, moving past it.
std::optional<std::int64_t> readDigits(std::string_view text, std::size_t& pos,
                                       std::size_t maxDigits) {
  std::uint64_t value = 0;  // 19 digits fit; the caller's bound keeps the result in range
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < maxDigits) {
    value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    ++pos;
  }
  if (pos == start || (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ||
      value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(value);
}

// A size cell as its number of bytes: decimal digits with an optional minus sign (-1 is the size
// of a file that could not be found).
std::optional<std::int64_t> sizeValue(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++pos;
  const std::optional<std::int64_t> value = readDigits(text, pos, 19);
  if (!value || pos != text.size()) return std::nullopt;
  return negative ? -*value : *value;
}

// A time cell "year-month-day hour:minute:second" as one number whose decimal places keep the
// fields apart, so that numeric order is the order of the time points.
std::optional<std::int64_t> timeValue(std::string_view text) {
  static constexpr char kAfter[] = {'-', '-', ' ', ':', ':', '\0'};
  std::size_t pos = 0;
  std::int64_t value = 0;
  for (std::size_t field = 0; field < 6; ++field) {
    const std::optional<std::int64_t> part = readDigits(text, pos, field == 0 ? 8 : 2);
    if (!part) return std::nullopt;
    value = value * (field == 0 ? 1 : 100) + *part;
    if (field == 5) break;
    if (pos >= text.size() || text[pos] != kAfter[field]) return std::nullopt;
    ++pos;
  }
  if (pos != text.size()) return std::nullopt;
  return value;
}

// How the cells of `column` compare: as a number where a column holds one, else as text.
std::optional<std::int64_t> (*valueReader(std::int32_t column))(std::string_view) {
  if (column == columnIndex(ResultColumn::Size)) return sizeValue;
  if (column == columnIndex(ResultColumn::Modified)) return timeValue;
  return nullptr;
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
  SortKeys(std::int32_t rowCount, const std::function<Text(std::int32_t row)>& cellOf,
           bool caseSensitive, const CodePage& codePage) {
    const auto rows = static_cast<std::size_t>(std::max(rowCount, 0));
    starts_.reserve(rows + 1);
    for (std::size_t row = 0; row < rows; ++row) {
      starts_.push_back(bytes_.size());
      const Text text = cellOf(static_cast<std::int32_t>(row));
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

// Old row indices in their sorted order. Equal keys go latest-first in both directions: kept on
// purpose, as users rely on ties coming out in the order they always have.
std::vector<std::int32_t> sortedOrder(const SortKeys& keys, bool ascending,
                                      std::optional<std::int64_t> (*readValue)(std::string_view)) {
  std::vector<SortEntry> entries(keys.size());
  for (std::size_t row = 0; row < keys.size(); ++row) {
    const std::string_view key = keys[row];
    const std::optional<std::int64_t> value = readValue ? readValue(key) : std::nullopt;
    entries[row] = {value ? 1 : 0, value.value_or(0), keyPrefix(key),
                    static_cast<std::int32_t>(row)};
  }
  std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
    int order = 0;
    if (a.group != b.group) {
      order = a.group < b.group ? -1 : 1;
    } else if (a.group == 1) {
      order = a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    } else if (a.prefix != b.prefix) {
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

std::vector<std::int32_t> sortedRowOrder(std::int32_t rowCount,
                                         const std::function<Text(std::int32_t row)>& cellOf,
                                         std::int32_t column, bool ascending, bool caseSensitive,
                                         const CodePage& codePage) {
  const SortKeys keys(rowCount, cellOf, caseSensitive, codePage);
  return sortedOrder(keys, ascending, valueReader(column));
}

void sortResultColumn(ResultTable& table, std::int32_t column, bool ascending, bool caseSensitive,
                      const CodePage& codePage) {
  const auto cellOf = [&](std::int32_t row) { return table.cellText(row, column); };
  table.reorderRows(
      sortedRowOrder(table.rowCount(), cellOf, column, ascending, caseSensitive, codePage));
}

void onResultHeaderClick(ResultTable& table, SortMarker& marker, std::int32_t column) {
  if (table.rowCount() < 1) return;
  // Deliberate: the path column never sorts, and only the name column heeds case; users know
  // these clicks by what they have always done. SHA256 sorts like SHA1.
  if (column < 0 || column >= kTableColumnCount || column == columnIndex(ResultColumn::Path))
    return;
  const bool ascending = compareTextBytes(marker.text(), kNextAscending) == 0;
  const bool caseSensitive = column == columnIndex(ResultColumn::Name);
  sortResultColumn(table, column, ascending, caseSensitive);
  marker.setText(Text(ascending ? kNextDescending : kNextAscending));
}

}  // namespace tessvar
