#pragma once
// Reading back a list of expected digests: md5sum/sha1sum/sha256sum lines, BSD and OpenSSL tags,
// and every layout of this program that carries digests: labelled blocks (text view and log file)
// and one-line layout in UTF-8 or GBK, KELM rules, CSV and JSON lines.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace tessvar {

// Where a record came from, which decides how its file is found.
enum class CheckLayout {
  SumLine,    // "digest  name" or "digest *name", possibly escaped
  BsdTag,     // "MD5 (name) = digest"
  Block,      // the labelled lines of the text view and the log file
  OneLine,    // the labelled one-line layout
  KelmRule,   // "digest|无动作|进程MD5|文件名,name"
  CsvRecord,  // a record under the CSV header row of the seven column titles (and SHA256)
  JsonLine    // one JSON object with name, md5, sha1, sha256 and path
};

// True for the layouts that record a full path beside the name.
constexpr bool recordsFullPath(CheckLayout layout) {
  return layout == CheckLayout::Block || layout == CheckLayout::OneLine ||
         layout == CheckLayout::CsvRecord || layout == CheckLayout::JsonLine;
}

// One file to verify with the digests expected of it (lowercase hex; at least one is set).
struct CheckEntry {
  std::int32_t line = 0;  // 1-based number of the record's first line
  CheckLayout layout = CheckLayout::SumLine;
  Text name;      // the listed name, in the system code page
  Text fullPath;  // the labelled layouts' path field; empty when there is none
  std::optional<std::string> md5;
  std::optional<std::string> sha1;
  std::optional<std::string> sha256;
};

// A line that could not be read, and why.
struct CheckLineProblem {
  std::int32_t line = 0;
  std::string reason;
};

struct CheckText {
  std::vector<CheckEntry> entries;         // in the order of the text
  std::vector<CheckLineProblem> problems;  // in the order of the text
};

class CheckLineParser;

// Reads a check text as it arrives, a line at a time, detecting the layout line by line; a BOM,
// CR LF line ends, blank lines and "#" comment lines are allowed. A list of any length needs
// the memory of the records not yet taken. Used by one thread at a time.
class CheckTextReader {
 public:
  CheckTextReader();
  ~CheckTextReader();
  CheckTextReader(const CheckTextReader&) = delete;
  CheckTextReader& operator=(const CheckTextReader&) = delete;

  // Takes the next line of the text, without its line feed.
  void addLine(std::string_view line);
  // Ends the text: a record still open is completed.
  void finish();
  // The records and problems read since the last take, in the order of the text.
  CheckText take();
  // How many records the next take would give.
  std::size_t entriesHeld() const;
  // How many problems the next take would give.
  std::size_t problemsHeld() const;

 private:
  std::unique_ptr<CheckLineParser> parser_;
};

// Parses the whole of `text` as CheckTextReader does. Any thread.
CheckText parseCheckText(std::string_view text);

}  // namespace tessvar
