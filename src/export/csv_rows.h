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

}  // namespace tessvar
