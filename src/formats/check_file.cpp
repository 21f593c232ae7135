#include "formats/check_file.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "base/code_page.h"
#include "base/text_convert.h"
#include "base/ui_text.h"
#include "formats/csv_rows.h"
#include "formats/sum_names.h"

namespace tessvar {
namespace {

// Code page names as the conversion functions take them on each platform.
#ifdef _WIN32
constexpr const char* kUtf8CodePage = "65001";
constexpr const char* kGbkCodePage = "936";
#else
constexpr const char* kUtf8CodePage = "UTF-8";
constexpr const char* kGbkCodePage = "GBK";
#endif

constexpr std::size_t kMd5Digits = 32;
constexpr std::size_t kSha1Digits = 40;
constexpr std::size_t kSha256Digits = 64;

// The name a digest of `digits` hex digits goes by in messages, or null for no known kind.
const char* kindOfLength(std::size_t digits) {
  switch (digits) {
    case kMd5Digits:
      return "MD5";
    case kSha1Digits:
      return "SHA1";
    case kSha256Digits:
      return "SHA256";
    default:
      return nullptr;
  }
}

// The entry's slot for a digest of `digits` hex digits (one of the three lengths).
std::optional<std::string>& slotOfLength(CheckEntry& entry, std::size_t digits) {
  if (digits == kMd5Digits) return entry.md5;
  return digits == kSha1Digits ? entry.sha1 : entry.sha256;
}

// The labels of this program's layouts in one encoding: logs written on Linux are UTF-8, those
// of the Windows program GBK.
struct Labels {
  bool utf8 = true;
  std::string name, md5, sha1, sha256, size, modified, version, path, filePath, separator, rule;
};

std::string labelIn(UiText id, bool utf8) {
  const std::string_view source = uiTextUtf8(id);
  if (utf8) return std::string(source);
  return convertUtf8To(source, kGbkCodePage).value_or(std::string(source));
}

Labels makeLabels(bool utf8) {
  Labels l;
  l.utf8 = utf8;
  l.name = labelIn(UiText::LabelName, utf8);
  l.md5 = labelIn(UiText::LabelMd5, utf8);
  l.sha1 = labelIn(UiText::LabelSha1, utf8);
  l.sha256 = labelIn(UiText::LabelSha256, utf8);
  l.size = labelIn(UiText::LabelSize, utf8);
  l.modified = labelIn(UiText::LabelModified, utf8);
  l.version = labelIn(UiText::LabelVersion, utf8);
  l.path = labelIn(UiText::LabelPath, utf8);
  l.filePath = labelIn(UiText::LabelFilePath, utf8);
  l.separator = labelIn(UiText::FieldSeparator, utf8);
  l.rule = labelIn(UiText::RuleMiddle, utf8);
  return l;
}

const std::array<Labels, 2>& allLabels() {
  static const std::array<Labels, 2> labels = {makeLabels(true), makeLabels(false)};
  return labels;
}

// A field value of a labelled line in the system code page. Bytes that are not valid in the
// line's encoding (a GBK name inside a UTF-8 log) are kept as they are: they are the name's own.
Text toSystemText(std::string_view value, bool utf8) {
  if (utf8 == CodePage::system().isUtf8()) return Text(value);
  return convertToSystemText(value, utf8 ? kUtf8CodePage : kGbkCodePage).value_or(Text(value));
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// `text` in lowercase when it is all hex digits and not empty.
std::optional<std::string> lowerHex(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string out(text);
  for (char& c : out) {
    if (!isHexDigit(c)) return std::nullopt;
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c + 0x20);
  }
  return out;
}

std::string wrongLength(std::size_t digits) {
  return "a digest of " + std::to_string(digits) +
         " hex digits is not MD5 (32), SHA-1 (40) or SHA-256 (64)";
}

CheckEntry makeEntry(std::int32_t line, CheckLayout layout, Text name = Text()) {
  CheckEntry entry;
  entry.line = line;
  entry.layout = layout;
  entry.name = std::move(name);
  return entry;
}

std::optional<Text> fromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  Text bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    if (!isHexDigit(hex[i]) || !isHexDigit(hex[i + 1])) return std::nullopt;
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

bool isSeparatorLine(std::string_view line) {
  return line.size() >= 3 && line.find_first_not_of('-') == std::string_view::npos;
}

bool isBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// md5sum's rule: the first sum line decides between "digest  name" and "digest name".
enum class SumLayout { Unknown, TwoSpaces, OneSpace };

}  // namespace

// The layouts are told apart line by line. A record of this program's CR LF layouts whose name or
// path holds a bare LF spans lines up to the next CR LF; such a join is tried only where it cannot
// swallow records: after a CR LF line (or at the start), and given up, its lines read one by one,
// as soon as a held line would read on its own.
class CheckLineParser {
 public:
  void addLine(std::string_view line) {
    ++received_;
    if (received_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const bool crLf = line.ends_with('\r');
    if (!held_.empty()) {
      if (!readsAlone(withoutCr(line))) {
        held_.emplace_back(line);
        heldBytes_ += line.size() + 1;
        if (heldCsv_) heldQuote_ = csvQuoteState(withoutCr(line), heldQuote_);
        if (crLf || (heldCsv_ && heldQuote_ != CsvQuote::Open)) {
          const std::string whole = joinedHeld();
          const std::int32_t first = heldFirst_;
          held_.clear();
          previous_ = crLf ? LineEnd::CrLf : LineEnd::Lf;
          take(whole, first);
        } else if (heldBytes_ > kMaxJoinedBytes) {
          release();
        }
        return;
      }
      release();  // and the line is read as any other
    }
    if (!crLf && previous_ != LineEnd::Lf && startsJoin(line)) {
      held_.emplace_back(line);
      heldBytes_ = line.size() + 1;
      heldFirst_ = received_;
      heldCsv_ = inCsv_;
      heldQuote_ = CsvQuote::Open;
      return;
    }
    previous_ = crLf ? LineEnd::CrLf : LineEnd::Lf;
    take(line, received_);
  }

  void finish() {
    release();
    flushBlock();
  }

  CheckText& out() { return out_; }

 private:
  // No file name or path is this long: lines that never meet a CR LF are read one by one.
  static constexpr std::size_t kMaxJoinedBytes = 64 * 1024;
  enum class LineEnd { None, CrLf, Lf };
  enum class CsvQuote { Closed, Open, Broken };

  static std::string_view withoutCr(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  }

  std::string joinedHeld() const {
    std::string whole;
    for (std::size_t i = 0; i < held_.size(); ++i) {
      if (i > 0) whole += '\n';
      whole += held_[i];
    }
    return whole;
  }

  // The held lines of a join given up, each read as a line of its own, never joined again.
  void release() {
    if (held_.empty()) return;
    std::vector<std::string> lines = std::move(held_);
    held_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      take(lines[i], heldFirst_ + static_cast<std::int32_t>(i));
    }
    previous_ = LineEnd::Lf;
  }

  void take(std::string_view line, std::int32_t number) { readLine(withoutCr(line), number); }

  // A line ended by a bare LF that may go on in the next line: a labelled name or path, or a
  // CSV record whose quoted field is still open.
  bool startsJoin(std::string_view line) const {
    if (inCsv_) return csvQuoteState(line) == CsvQuote::Open;
    for (const Labels& labels : allLabels()) {
      if (line.starts_with(labels.name) || line.starts_with(labels.path)) return true;
    }
    return false;
  }

  // Whether a quoted field of a CSV record is left open at the end of `text`, which goes on
  // from a line that ended in the state `before`.
  static CsvQuote csvQuoteState(std::string_view text, CsvQuote before = CsvQuote::Closed) {
    if (before == CsvQuote::Broken) return before;
    bool quoted = before == CsvQuote::Open;
    bool fieldStart = !quoted;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (quoted) {
        if (c != '"') continue;
        if (i + 1 < text.size() && text[i + 1] == '"') {
          ++i;
        } else {
          quoted = false;
          if (i + 1 < text.size() && text[i + 1] != ',') return CsvQuote::Broken;
        }
      } else if (c == ',') {
        fieldStart = true;
        continue;
      } else if (c == '"') {
        if (!fieldStart) return CsvQuote::Broken;
        quoted = true;
      }
      fieldStart = false;
    }
    return quoted ? CsvQuote::Open : CsvQuote::Closed;
  }

  // True when `line` is something in itself: a record of any layout, a line of this program's
  // layouts, or a line passed over (blank, comment, separator). The name or path going on in a
  // line of its own is none of these.
  bool readsAlone(std::string_view line) const {
    if (isBlank(line) || isSeparatorLine(line) || line.starts_with('#')) return true;
    if (csvHeaderFields(line) != 0) return true;
    if (inCsv_) {
      const auto fields = parseCsvRecord(line);
      if (fields && fields->size() == csvFields_) return true;
    }
    for (const Labels& labels : allLabels()) {
      for (const std::string* label :
           {&labels.name, &labels.md5, &labels.sha1, &labels.sha256, &labels.size, &labels.modified,
            &labels.version, &labels.path}) {
        if (line.starts_with(*label)) return true;
      }
      const std::size_t middle = line.find(labels.rule);
      if (middle != std::string_view::npos && kindOfLength(middle) != nullptr &&
          lowerHex(line.substr(0, middle))) {
        return true;
      }
    }
    if (line.starts_with('{') && nlohmann::json::accept(line)) return true;
    if (parseBsdTag(line, 0).kind == LineRead::Record) return true;
    SumLayout layout = sumLayout_;
    return parseSumLine(line, 0, layout).kind == LineRead::Record;
  }

  void readLine(std::string_view line, std::int32_t number) {
    if (const std::size_t fields = csvHeaderFields(line)) {
      flushBlock();
      inCsv_ = true;
      csvFields_ = fields;
      return;
    }
    // Under a CSV header a record comes before a comment: a file's name may begin with "#".
    if (inCsv_ && !isBlank(line) && readCsvRecord(line, number)) return;
    if (isBlank(line) || isSeparatorLine(line) || line.starts_with('#')) {
      flushBlock();
      inCsv_ = false;
      return;
    }
    for (const Labels& labels : allLabels()) {
      if (readLabelledLine(line, number, labels)) return;
    }
    flushBlock();
    if (line.starts_with('{')) {
      readJsonLine(line, number);
      return;
    }
    for (const Labels& labels : allLabels()) {
      if (readKelmRule(line, number, labels)) return;
    }
    if (readBsdTag(line, number) || readSumLine(line, number)) return;
    problem(number, "not a checksum line of any layout ffp reads");
  }

  bool readLabelledLine(std::string_view line, std::int32_t number, const Labels& labels) {
    if (line.starts_with(labels.name)) {
      flushBlock();
      const std::string_view rest = line.substr(labels.name.size());
      if (rest.find(labels.separator + labels.md5) != std::string_view::npos) {
        readOneLine(rest, number, labels);
      } else {
        block_ = makeEntry(number, CheckLayout::Block, toSystemText(rest, labels.utf8));
        inBlock_ = true;
        blockBroken_ = false;
      }
      return true;
    }
    const std::string* const fields[] = {&labels.md5,  &labels.sha1,     &labels.sha256,
                                         &labels.size, &labels.modified, &labels.version,
                                         &labels.path};
    for (const std::string* label : fields) {
      if (!line.starts_with(*label)) continue;
      if (!inBlock_) {
        problem(number, "a labelled field before any file-name line");
        return true;
      }
      const std::string_view value = line.substr(label->size());
      if (label == &labels.md5) {
        blockDigest(value, kMd5Digits, "MD5", block_.md5, number);
      } else if (label == &labels.sha1) {
        blockDigest(value, kSha1Digits, "SHA1", block_.sha1, number);
      } else if (label == &labels.sha256) {
        blockDigest(value, kSha256Digits, "SHA256", block_.sha256, number);
      } else if (label == &labels.path) {
        block_.fullPath = toSystemText(value, labels.utf8);
        flushBlock();  // the path is a block's last line
      }
      return true;
    }
    return false;
  }

  void blockDigest(std::string_view value, std::size_t digits, const char* kind,
                   std::optional<std::string>& into, std::int32_t number) {
    if (value.empty()) return;  // that digest was not computed
    std::string reason;
    into = checkedDigest(value, digits, kind, reason);
    if (!into) {
      problem(number, reason);
      blockBroken_ = true;
    }
  }

  // `value` as lowercase hex of `digits` digits, or nothing with the reason.
  static std::optional<std::string> checkedDigest(std::string_view value, std::size_t digits,
                                                  const char* kind, std::string& reason) {
    std::optional<std::string> hex = lowerHex(value);
    if (!hex) {
      reason = std::string("the ") + kind + " field is not a hex digest";
    } else if (hex->size() != digits) {
      reason = std::string("the ") + kind + " digest has " + std::to_string(hex->size()) +
               " hex digits instead of " + std::to_string(digits);
      hex.reset();
    }
    return hex;
  }

  void flushBlock() {
    if (!inBlock_) return;
    inBlock_ = false;
    if (!blockBroken_) addEntry(std::move(block_));
  }

  // The labelled one-line layout after its name label: name, MD5, SHA1, SHA256 when it was
  // computed, size, time, version, path, joined by the field separator.
  void readOneLine(std::string_view rest, std::int32_t number, const Labels& labels) {
    const std::string md5Mark = labels.separator + labels.md5;
    const std::string sha1Mark = labels.separator + labels.sha1;
    const std::string sha256Mark = labels.separator + labels.sha256;
    const std::string sizeMark = labels.separator + labels.size;
    const std::string pathMark = labels.separator + labels.filePath;
    const std::size_t md5At = rest.find(md5Mark);
    const std::size_t sha1At = rest.find(sha1Mark, md5At);
    const std::size_t sizeAt =
        sha1At == std::string_view::npos ? sha1At : rest.find(sizeMark, sha1At);
    if (sizeAt == std::string_view::npos) {
      problem(number, "a one-line record without its SHA1 and size fields");
      return;
    }
    CheckEntry entry =
        makeEntry(number, CheckLayout::OneLine, toSystemText(rest.substr(0, md5At), labels.utf8));
    const std::size_t pathAt = rest.find(pathMark, sizeAt);
    if (pathAt != std::string_view::npos) {
      entry.fullPath = toSystemText(rest.substr(pathAt + pathMark.size()), labels.utf8);
    }
    const std::string_view md5 =
        rest.substr(md5At + md5Mark.size(), sha1At - md5At - md5Mark.size());
    const std::size_t sha256At = rest.substr(0, sizeAt).find(sha256Mark, sha1At);
    const std::size_t sha1End = sha256At == std::string_view::npos ? sizeAt : sha256At;
    const std::string_view sha1 =
        rest.substr(sha1At + sha1Mark.size(), sha1End - sha1At - sha1Mark.size());
    const std::string_view sha256 =
        sha256At == std::string_view::npos
            ? std::string_view()
            : rest.substr(sha256At + sha256Mark.size(), sizeAt - sha256At - sha256Mark.size());
    addWithDigests(std::move(entry), md5, sha1, number, sha256);
  }

  // The digests of a record of a layout that has the MD5 and SHA1 fields and may have the
  // SHA256 one; an empty field was not computed.
  void addWithDigests(CheckEntry entry, std::string_view md5, std::string_view sha1,
                      std::int32_t number, std::string_view sha256 = {}) {
    std::string reason;
    if (!md5.empty() && !(entry.md5 = checkedDigest(md5, kMd5Digits, "MD5", reason))) {
      problem(number, reason);
      return;
    }
    if (!sha1.empty() && !(entry.sha1 = checkedDigest(sha1, kSha1Digits, "SHA1", reason))) {
      problem(number, reason);
      return;
    }
    if (!sha256.empty() &&
        !(entry.sha256 = checkedDigest(sha256, kSha256Digits, "SHA256", reason))) {
      problem(number, reason);
      return;
    }
    addEntry(std::move(entry));
  }

  // MD5 + rule middle + name.
  bool readKelmRule(std::string_view line, std::int32_t number, const Labels& labels) {
    const std::size_t middle = line.find(labels.rule);
    if (middle == std::string_view::npos) return false;
    addWithDigests(makeEntry(number, CheckLayout::KelmRule,
                             toSystemText(line.substr(middle + labels.rule.size()), labels.utf8)),
                   line.substr(0, middle), "", number);
    return true;
  }

  // The seven cells in column order, and the SHA-256 after them when the header row has its
  // title, in UTF-8; false when the line is no such record, and then it is read as any other
  // line.
  bool readCsvRecord(std::string_view line, std::int32_t number) {
    const auto fields = parseCsvRecord(line);
    if (!fields || fields->size() != csvFields_) return false;
    CheckEntry entry = makeEntry(number, CheckLayout::CsvRecord, csvText((*fields)[0]));
    entry.fullPath = csvText((*fields)[6]);
    addWithDigests(std::move(entry), (*fields)[1], (*fields)[2], number,
                   csvFields_ > 7 ? std::string_view((*fields)[7]) : std::string_view());
    return true;
  }

  // The number of fields of the records under `line` when it is a CSV header row, else 0.
  static std::size_t csvHeaderFields(std::string_view line) {
    static const std::string seven = csvHeaderRow();
    static const std::string eight = seven + "," + std::string(uiTextUtf8(UiText::ColumnSha256));
    if (line == seven) return 7;
    return line == eight ? 8 : 0;
  }

  // A CSV cell in the system code page: bytes that were not UTF-8 come back from their escapes.
  static Text csvText(std::string_view cell) {
    const CsvCell decoded = decodeCsvCell(cell);
    return decoded.rawBytes ? decoded.text : toSystemText(decoded.text, true);
  }

  // {"name": …, "md5": …, "sha1": …, "sha256": …, "path": …}; "name_bytes" and "path_bytes" hold
  // the exact bytes of a text that is not valid UTF-8.
  void readJsonLine(std::string_view line, std::int32_t number) {
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object()) {
      problem(number, "not a JSON object");
      return;
    }
    const auto text = [&object](const char* key) -> Text {
      const auto bytes = object.find(std::string(key) + "_bytes");
      if (bytes != object.end() && bytes->is_string()) {
        if (std::optional<Text> raw = fromHex(bytes->get<std::string>())) return *raw;
      }
      const auto value = object.find(key);
      return value != object.end() && value->is_string()
                 ? toSystemText(value->get<std::string>(), true)
                 : Text();
    };
    CheckEntry entry = makeEntry(number, CheckLayout::JsonLine, text("name"));
    entry.fullPath = text("path");
    addWithDigests(std::move(entry), text("md5"), text("sha1"), number, text("sha256"));
  }

  // What one line gives in one layout: nothing (not of that layout), a record, or a problem.
  struct LineRead {
    enum Kind { None, Record, Problem } kind = None;
    CheckEntry entry;
    std::string reason;
  };

  static LineRead recordRead(CheckEntry entry) {
    LineRead read;
    read.kind = LineRead::Record;
    read.entry = std::move(entry);
    return read;
  }

  static LineRead problemRead(std::string reason) {
    LineRead read;
    read.kind = LineRead::Problem;
    read.reason = std::move(reason);
    return read;
  }

  bool apply(LineRead read, std::int32_t number) {
    if (read.kind == LineRead::Record) addEntry(std::move(read.entry));
    if (read.kind == LineRead::Problem) problem(number, std::move(read.reason));
    return read.kind != LineRead::None;
  }

  bool readBsdTag(std::string_view line, std::int32_t number) {
    return apply(parseBsdTag(line, number), number);
  }

  bool readSumLine(std::string_view line, std::int32_t number) {
    return apply(parseSumLine(line, number, sumLayout_), number);
  }

  // "MD5 (name) = digest", "SHA1 (name) = …" or "SHA256 (name) = …", with a leading backslash
  // when the name is escaped; also OpenSSL's "MD5(name)= digest" (its SHA-256 tag is
  // "SHA2-256"): one space or none before the parenthesis, any spaces around the "=", and the
  // line may be indented. As md5sum reads them, a NUL ends the name and the digest.
  static LineRead parseBsdTag(std::string_view line, std::int32_t number) {
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    const bool escaped = line.starts_with('\\');
    if (escaped) line.remove_prefix(1);
    const std::size_t open = line.find('(');
    const std::size_t equals = line.rfind('=');
    if (open == std::string_view::npos || equals == std::string_view::npos || equals < open) {
      return {};
    }
    std::string_view beforeEquals = line.substr(0, equals);
    beforeEquals.remove_suffix(beforeEquals.size() - (beforeEquals.find_last_not_of(' ') + 1));
    if (!beforeEquals.ends_with(')') || beforeEquals.size() < open + 2) return {};
    const std::size_t close = beforeEquals.size() - 1;
    const std::string_view tag =
        line.substr(0, open > 0 && line[open - 1] == ' ' ? open - 1 : open);
    if (tag.empty() || tag.find_first_of(" \t") != std::string_view::npos) return {};
    std::size_t digits = 0;
    if (tag == "MD5") {
      digits = kMd5Digits;
    } else if (tag == "SHA1") {
      digits = kSha1Digits;
    } else if (tag == "SHA256" || tag == "SHA2-256") {
      digits = kSha256Digits;
    } else {
      return problemRead(std::string(tag) +
                         " digests are not supported (only MD5, SHA1 and SHA256)");
    }
    CheckEntry entry = makeEntry(number, CheckLayout::BsdTag);
    std::string reason;
    if (!setListedName(entry, line.substr(open + 1, close - open - 1), escaped, reason)) {
      return problemRead(std::move(reason));
    }
    std::string_view digest = line.substr(equals + 1);
    digest.remove_prefix(std::min(digest.find_first_not_of(' '), digest.size()));
    digest = digest.substr(0, digest.find('\0'));
    std::optional<std::string> hex = checkedDigest(digest, digits, kindOfLength(digits), reason);
    if (!hex) return problemRead(std::move(reason));
    slotOfLength(entry, digits) = std::move(hex);
    return recordRead(std::move(entry));
  }

  // "digest  name" (text) or "digest *name" (binary), or BSD's "digest name" (md5 -r), with a
  // leading backslash when the name is escaped; the digest's length tells its kind. As md5sum
  // reads them: a TAB may stand for the space after the digest, the first such line decides
  // between the marked and the one-space layout (`layout`, updated by a record), and in a
  // one-space list a name may begin with a space or a star.
  static LineRead parseSumLine(std::string_view line, std::int32_t number, SumLayout& layout) {
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    const bool escaped = line.starts_with('\\');
    if (escaped) line.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < line.size() && isHexDigit(line[digits])) ++digits;
    if (digits == 0 || digits + 1 > line.size() || (line[digits] != ' ' && line[digits] != '\t')) {
      return {};
    }
    // A marker needs a name after it: "digest *" lists the file "*" in the one-space layout.
    const bool marked =
        digits + 2 < line.size() && (line[digits + 1] == ' ' || line[digits + 1] == '*');
    const bool oneSpace = !marked || layout == SumLayout::OneSpace;
    const std::size_t nameAt = digits + (oneSpace ? 1 : 2);
    if (nameAt == line.size()) return problemRead("no file name after the digest");
    if (oneSpace && layout == SumLayout::TwoSpaces) {
      return problemRead("the digest must be followed by two spaces, or by a space and a *");
    }
    if (kindOfLength(digits) == nullptr) return problemRead(wrongLength(digits));
    CheckEntry entry = makeEntry(number, CheckLayout::SumLine);
    std::string reason;
    if (!setListedName(entry, line.substr(nameAt), escaped, reason)) {
      return problemRead(std::move(reason));
    }
    slotOfLength(entry, digits) = lowerHex(line.substr(0, digits));
    layout = oneSpace ? SumLayout::OneSpace : SumLayout::TwoSpaces;
    return recordRead(std::move(entry));
  }

  // The listed name of a sum line or tag. As md5sum reads it, a NUL ends a plain name, and an
  // escaped name may hold none.
  static bool setListedName(CheckEntry& entry, std::string_view name, bool escaped,
                            std::string& reason) {
    if (!escaped) {
      name = name.substr(0, name.find('\0'));
    } else if (name.find('\0') != std::string_view::npos) {
      reason = "an escaped name holds a NUL byte";
      return false;
    }
    if (name.empty()) {
      reason = "an empty file name";
      return false;
    }
    if (!escaped) {
      entry.name = Text(name);
      return true;
    }
    std::optional<Text> plain = unescapeSumName(name);
    if (!plain) {
      reason = "a backslash in an escaped name is not followed by \\, n or r";
      return false;
    }
    entry.name = std::move(*plain);
    return true;
  }

  void addEntry(CheckEntry entry) {
    if (!entry.md5 && !entry.sha1 && !entry.sha256) {
      problem(entry.line, "the record holds no digest");
      return;
    }
    // No system names a file with a NUL in it, and the result lines must not carry one.
    if (entry.name.find('\0') != Text::npos || entry.fullPath.find('\0') != Text::npos) {
      problem(entry.line, "the name or path holds a NUL byte");
      return;
    }
    out_.entries.push_back(std::move(entry));
  }

  void problem(std::int32_t number, std::string reason) {
    out_.problems.push_back({number, std::move(reason)});
  }

  CheckText out_;
  std::int32_t received_ = 0;      // lines taken in so far
  std::vector<std::string> held_;  // the lines of a record that may span lines, not yet read
  std::size_t heldBytes_ = 0;
  std::int32_t heldFirst_ = 0;
  bool heldCsv_ = false;  // the held record is a CSV record: it ends where its quotes close
  CsvQuote heldQuote_ = CsvQuote::Closed;  // the quotes of the held CSV lines so far
  LineEnd previous_ = LineEnd::None;       // how the last line read ended
  SumLayout sumLayout_ = SumLayout::Unknown;
  bool inCsv_ = false;         // after a CSV header row, until a blank line
  std::size_t csvFields_ = 7;  // fields of a record under that header row
  CheckEntry block_;           // the labelled block being read, while inBlock_
  bool inBlock_ = false;
  bool blockBroken_ = false;
};

CheckTextReader::CheckTextReader() : parser_(std::make_unique<CheckLineParser>()) {}
CheckTextReader::~CheckTextReader() = default;

void CheckTextReader::addLine(std::string_view line) { parser_->addLine(line); }

void CheckTextReader::finish() { parser_->finish(); }

CheckText CheckTextReader::take() {
  CheckText taken = std::move(parser_->out());
  parser_->out() = CheckText();
  return taken;
}

std::size_t CheckTextReader::entriesHeld() const { return parser_->out().entries.size(); }

std::size_t CheckTextReader::problemsHeld() const { return parser_->out().problems.size(); }

CheckText parseCheckText(std::string_view text) {
  CheckTextReader reader;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    reader.addLine(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  reader.finish();
  return reader.take();
}

}  // namespace tessvar
