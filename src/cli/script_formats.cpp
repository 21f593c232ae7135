/*
 * Renders one record as text for other programs, each line complete with its line ending. Tag
 * lines appear only for digests the record holds, while CSV and JSON keep a place for each digest
 * asked for, so a missing one does not shift the rest. Text is converted to UTF-8 before it enters
 * a CSV cell or a JSON member, and the JSON time comes from isoLocalTime.
 */
#include "cli/script_formats.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "base/ascii_case.h"
#include "base/text_convert.h"
#include "base/ui_text.h"
#include "formats/csv_rows.h"
#include "formats/sum_names.h"
#include "results/record_cells.h"
#include "scan/file_facts.h"

namespace tessvar::cli {
namespace {

using json = nlohmann::ordered_json;

std::string bsdTag(const char* tag, const Text& digest, const Text& path) {
  const EscapedName name = escapeSumName(path);
  // The backslash at the start of the line tells a reader that the name in it is escaped.
  return (name.escaped ? "\\" : "") + std::string(tag) + " (" + name.text +
         ") = " + inAsciiCase(digest, true) + "\n";
}

// dump() throws type_error on invalid UTF-8 under its default strict handler, so serializing the
// text is the test.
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
  // As unsigned char, a byte above 127 cannot become a negative index: 0xE9 gives 14 and 9,
  // written "e9".
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// The text under `key`, and its raw bytes under key + "_bytes" when it is not valid UTF-8.
void putText(json& object, const std::string& key, const Text& text) {
  // Validity is tested on the converted text, but the hex is taken from the text as given, so the
  // original bytes can be recovered.
  const std::string utf8 = systemTextToUtf8(text);
  object[key] = utf8;
  if (!isValidUtf8(utf8)) object[key + "_bytes"] = hexBytes(text);
}

json digestOrNull(const Text& digest) { return digest.empty() ? json(nullptr) : json(digest); }

// Seconds east of UTC of local time `parts` at the instant `instant`.
long offsetSeconds(std::tm parts, std::time_t instant) {
#ifdef _WIN32
  return static_cast<long>(_mkgmtime(&parts) - instant);
#else
  // Reading local parts as if they were UTC leaves the offset as the difference: 07:08:09 at
  // +08:00 is 23:08:09 UTC the day before, so the result is 28800.
  return static_cast<long>(timegm(&parts) - instant);
#endif
}

}  // namespace

std::string bsdTagLines(const FileRecord& record) {
  std::string out;
  if (record.digest(DigestKind::md5)) {
    out += bsdTag("MD5", record.digestText(DigestKind::md5, true), record.path);
  }
  if (record.digest(DigestKind::sha1)) {
    out += bsdTag("SHA1", record.digestText(DigestKind::sha1, true), record.path);
  }
  if (record.digest(DigestKind::sha256)) {
    out += bsdTag("SHA256", record.digestText(DigestKind::sha256, true), record.path);
  }
  return out;
}

std::string csvHeader(bool withSha256) {
  // The SHA256 title comes after the seven, so that readers of the seven columns read on.
  if (withSha256)
    return csvHeaderRow() + "," + std::string(uiTextUtf8(UiText::ColumnSha256)) + "\r\n";
  return csvHeaderRow() + "\r\n";
}

std::string csvRecord(const FileRecord& record, bool lowercase, bool withSha256) {
  const ResultRow cells = recordCells(record, lowercase);
  const std::int32_t count = withSha256 ? kTableColumnCount : kResultColumnCount;
  std::vector<std::string> fields;
  for (std::int32_t column = 0; column < count; ++column) {
    fields.push_back(encodeCsvCell(systemTextToUtf8(cells[static_cast<std::size_t>(column)])));
  }
  // The qualifier is needed: inside this namespace the plain name finds the function being
  // defined, which takes a record.
  return tessvar::csvRecord(fields) + "\r\n";
}

std::string jsonLine(const FileRecord& record, bool lowercase, bool withSha256) {
  json object = json::object();
  putText(object, "name", record.name);
  object["md5"] = digestOrNull(record.digestText(DigestKind::md5, lowercase));
  object["sha1"] = digestOrNull(record.digestText(DigestKind::sha1, lowercase));
  if (withSha256) object["sha256"] = digestOrNull(record.digestText(DigestKind::sha256, lowercase));
  object["size"] = record.size;
  const std::optional<std::string> mtime = isoLocalTime(record);
  object["mtime"] = mtime ? json(*mtime) : json(nullptr);
  putText(object, "version", record.version);
  putText(object, "path", record.path);
  // Indent -1 keeps the object on one line, and the replace handler puts U+FFFD for invalid bytes,
  // where the default would throw.
  return object.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<std::string> isoLocalTime(const FileRecord& record) {
  if (!record.modifiedAt) return std::nullopt;
  // The date and time as the row shows them; the offset is the one between them and the instant.
  const LocalDateTime& shown = record.modified;
  std::tm parts{};
  parts.tm_year = shown.year - 1900;
  parts.tm_mon = shown.month - 1;
  parts.tm_mday = shown.day;
  parts.tm_hour = shown.hour;
  parts.tm_min = shown.minute;
  parts.tm_sec = shown.second;
  // floor rounds down before 1970 too: half a second before the epoch becomes -1, where a plain
  // cast would give 0.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(*record.modifiedAt);
  const auto instant = static_cast<std::time_t>(seconds.time_since_epoch().count());
  const long offset = offsetSeconds(parts, instant);
  // The sign is printed apart from the size, so an offset of -19800 becomes 330 minutes and then
  // "-05:30".
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", shown.year,
                shown.month, shown.day, shown.hour, shown.minute, shown.second,
                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return std::string(text);
}

}  // namespace tessvar::cli
