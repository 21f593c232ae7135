/*
 * Joins and splits CSV records, and turns arbitrary bytes into valid UTF-8 cells and back. The two
 * layers do not call each other: csvRecord and parseCsvRecord handle commas and quotes,
 * encodeCsvCell and decodeCsvCell handle bytes. A caller that needs both therefore encodes before
 * joining and decodes after splitting.
 */
#include "formats/csv_rows.h"

#include "base/ui_text.h"
#include "results/result_table.h"

namespace tessvar {
namespace {

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The length of the valid UTF-8 character at `pos`, or 0 when its bytes are not one.
std::size_t utf8CharLength(std::string_view text, std::size_t pos) {
  // Past the end this gives 0, which lies in no continuation range, so a character cut off by the
  // end of the text counts as invalid.
  const auto byte = [&](std::size_t i) {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0u;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  const auto within = [&](std::size_t i, unsigned low, unsigned high) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (lead >= 0xC2 && lead <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // The narrowed second byte shuts out overlong forms (E0 followed by less than A0) and
    // surrogates (ED followed by more than 9F).
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return within(1, low, high) && within(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // Likewise F0 followed by less than 90 is overlong, and F4 followed by more than 8F lies
    // beyond U+10FFFF.
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return within(1, low, high) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// Upper case only, matching kDigits in encodeCsvCell.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string encodeCsvCell(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t length = utf8CharLength(bytes, pos);
    if (length == 0) {
      const auto byte = static_cast<unsigned char>(bytes[pos]);
      out += kReplacement;
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
      ++pos;
      continue;
    }
    const std::string_view character = bytes.substr(pos, length);
    out += character;
    // Without the second copy, a U+FFFD of the text followed by the letters "CE" would decode to
    // the byte CE.
    if (character == kReplacement) out += kReplacement;
    pos += length;
  }
  return out;
}

CsvCell decodeCsvCell(std::string_view cell) {
  CsvCell out;
  if (cell.find(kReplacement) == std::string_view::npos) {
    out.text = std::string(cell);
    return out;
  }
  for (std::size_t pos = 0; pos < cell.size();) {
    if (cell.substr(pos, kReplacement.size()) != kReplacement) {
      out.text += cell[pos++];
      continue;
    }
    const std::size_t next = pos + kReplacement.size();
    if (cell.substr(next, kReplacement.size()) == kReplacement) {
      out.text += kReplacement;
      pos = next + kReplacement.size();
      continue;
    }
    const int high = next + 1 < cell.size() ? hexValue(cell[next]) : -1;
    const int low = next + 1 < cell.size() ? hexValue(cell[next + 1]) : -1;
    // Escaped bytes are 80 or above, because ASCII is valid by itself, so "41" after the mark
    // stays text. For "CE" the byte is 12 * 16 + 14 = 206.
    if (high >= 8 && low >= 0) {
      out.text += static_cast<char>(high * 16 + low);
      out.rawBytes = true;
      pos = next + 2;
      continue;
    }
    out.text += kReplacement;
    // Skips only the mark; what follows is read again as ordinary text.
    pos = next;
  }
  return out;
}

std::string csvHeaderRow() {
  static constexpr UiText kTitles[kResultColumnCount] = {
      UiText::ColumnName,     UiText::ColumnMd5,     UiText::ColumnSha1, UiText::ColumnSize,
      UiText::ColumnModified, UiText::ColumnVersion, UiText::ColumnPath,
  };
  std::vector<std::string> titles;
  for (UiText title : kTitles) titles.emplace_back(uiTextUtf8(title));
  return csvRecord(titles);
}

std::string csvRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += csvField(fields[i]);
  }
  return out;
}

// Starting with one field, each comma outside quotes opens another: an empty record gives one
// empty field, and "a," gives "a" and an empty one.
std::optional<std::vector<std::string>> parseCsvRecord(std::string_view record) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    // Fetched anew for each character, because emplace_back may move the strings.
    std::string& field = fields.back();
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < record.size() && record[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
        // A closing quote has to end its field: "a",b is accepted, "a"b is refused.
        if (i + 1 < record.size() && record[i + 1] != ',') return std::nullopt;
      }
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == '"') {
      return std::nullopt;
    } else {
      field += c;
    }
  }
  if (quoted) return std::nullopt;
  return fields;
}

}  // namespace tessvar
