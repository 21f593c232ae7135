#include "cli/script_formats.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "base/ascii_case.h"
#include "base/text_convert.h"
#include "export/csv_rows.h"
#include "export/sum_names.h"
#include "scan/file_facts.h"

namespace tessvar::cli {
namespace {

using json = nlohmann::ordered_json;

Text cell(const ResultTable& table, std::int32_t row, ResultColumn column) {
  return table.cellText(row, columnIndex(column));
}

std::string bsdTag(const char* tag, const Text& digest, const Text& path) {
  const EscapedName name = escapeSumName(path);
  return (name.escaped ? "\\" : "") + std::string(tag) + " (" + name.text +
         ") = " + inAsciiCase(digest, true) + "\n";
}

bool isValidUtf8(const std::string& text) {
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

std::string hexBytes(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// The text under `key`, and its raw bytes under key + "_bytes" when it is not valid UTF-8.
void putText(json& object, const std::string& key, const Text& text) {
  const std::string utf8 = systemTextToUtf8(text);
  object[key] = utf8;
  if (!isValidUtf8(utf8)) object[key + "_bytes"] = hexBytes(text);
}

json digestOrNull(const Text& digest) { return digest.empty() ? json(nullptr) : json(digest); }

// Seconds east of UTC at the local time `parts` (already normalised by mktime) whose instant is
// `instant`.
long offsetSeconds(std::tm parts, std::time_t instant) {
#ifdef _WIN32
  return static_cast<long>(_mkgmtime(&parts) - instant);
#else
  return static_cast<long>(timegm(&parts) - instant);
#endif
}

}  // namespace

std::string bsdTagLines(const ResultTable& table, std::int32_t row) {
  const Text path = cell(table, row, ResultColumn::Path);
  const Text md5 = cell(table, row, ResultColumn::Md5);
  const Text sha1 = cell(table, row, ResultColumn::Sha1);
  std::string out;
  if (!md5.empty()) out += bsdTag("MD5", md5, path);
  if (!sha1.empty()) out += bsdTag("SHA1", sha1, path);
  return out;
}

std::string csvHeader() { return csvHeaderRow() + "\r\n"; }

std::string csvRecord(const ResultTable& table, std::int32_t row) {
  std::vector<std::string> fields;
  for (std::int32_t column = 0; column < kResultColumnCount; ++column) {
    fields.push_back(encodeCsvCell(systemTextToUtf8(table.cellText(row, column))));
  }
  return tessvar::csvRecord(fields) + "\r\n";
}

std::string jsonLine(const ResultTable& table, std::int32_t row) {
  json object = json::object();
  putText(object, "name", cell(table, row, ResultColumn::Name));
  object["md5"] = digestOrNull(cell(table, row, ResultColumn::Md5));
  object["sha1"] = digestOrNull(cell(table, row, ResultColumn::Sha1));
  try {
    object["size"] = std::stoll(cell(table, row, ResultColumn::Size));
  } catch (const std::exception&) {
    object["size"] = nullptr;
  }
  const std::optional<std::string> mtime = isoLocalTime(cell(table, row, ResultColumn::Modified));
  object["mtime"] = mtime ? json(*mtime) : json(nullptr);
  putText(object, "version", cell(table, row, ResultColumn::Version));
  putText(object, "path", cell(table, row, ResultColumn::Path));
  return object.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<std::string> isoLocalTime(const std::string& shownTime) {
  std::tm parts{};
  char end = 0;
  if (std::sscanf(shownTime.c_str(), "%d-%d-%d %d:%d:%d%c", &parts.tm_year, &parts.tm_mon,
                  &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &end) != 6) {
    return std::nullopt;
  }
  // The time shown for a file without one; every other time is a true one, before 1970 too.
  const LocalDateTime fallback = kFallbackModifiedTime;
  if (parts.tm_year == fallback.year && parts.tm_mon == fallback.month &&
      parts.tm_mday == fallback.day && parts.tm_hour == fallback.hour &&
      parts.tm_min == fallback.minute && parts.tm_sec == fallback.second) {
    return std::nullopt;
  }
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  parts.tm_isdst = -1;
  // -1 is also the instant one second before 1970: mktime's failure shows in the week day it
  // leaves unset.
  parts.tm_wday = -1;
  const std::time_t instant = std::mktime(&parts);
  if (instant == static_cast<std::time_t>(-1) && parts.tm_wday == -1) return std::nullopt;
  const long offset = offsetSeconds(parts, instant);
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return std::string(text);
}

}  // namespace tessvar::cli
