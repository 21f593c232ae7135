#pragma once
// CSV records as RFC 4180 writes them: fields joined by commas, a field holding a comma, quote
// or line break quoted with its quotes doubled, records ended by CR LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessvar {

// The header row of the result table: its seven column titles in UTF-8, without a line end.
// Any thread.
std::string csvHeaderRow();

// `fields` as one record, without a line end. Any thread.
std::string csvRecord(const std::vector<std::string>& fields);

// The fields of one record (without its line end); nothing for a quote out of place. Any
// thread.
std::optional<std::vector<std::string>> parseCsvRecord(std::string_view record);

// `bytes` as a cell of a UTF-8 CSV file, valid UTF-8 whatever the bytes: each byte that is not
// part of a valid UTF-8 character becomes U+FFFD followed by its two hex digits ("\xCE" gives
// "\uFFFDCE"), and a U+FFFD of the text itself is doubled, so that distinct texts stay
// distinct. Valid UTF-8 without U+FFFD is left as it is. Any thread.
std::string encodeCsvCell(std::string_view bytes);

// A cell read back: its text, and whether escapes gave bytes that were not UTF-8 (the text is
// then the original bytes, not UTF-8).
struct CsvCell {
  std::string text;
  bool rawBytes = false;
};

// Undoes encodeCsvCell; a U+FFFD followed by anything else stays as it is. Any thread.
CsvCell decodeCsvCell(std::string_view cell);

}  // namespace tessvar
