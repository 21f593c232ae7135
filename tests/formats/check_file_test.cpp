/*
 * Feeds checksum lists, most of them put together from several layouts, to the reader and compares
 * the entries and the problem lines it reports. One table of cases drives two tests: the first
 * parses each text whole and compares it with the expected values, the second feeds the same text
 * line by line and compares it with the whole parse. Small builders write the labelled layouts,
 * and gbk() turns a finished piece into GBK bytes, so one text can mix encodings. The remaining
 * tests cover a long failed join, raw name bytes, empty input and the escaping of names in sum
 * lines.
 */
#include "formats/check_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text_convert.h"
#include "formats/sum_names.h"

namespace tessvar {
namespace {

#ifdef _WIN32
// The converter takes a code page number on Windows and an encoding name elsewhere.
constexpr const char* kGbk = "936";
#else
constexpr const char* kGbk = "GBK";
#endif

// The digests have 32, 40 and 64 hex digits. A sum line carries no label, so the length alone
// tells which kind it holds; the cases cut a digit off or add some to make a line unreadable.
constexpr const char* kMd5 = "900150983cd24fb0d6963f7d28e17f72";
constexpr const char* kMd5Upper = "900150983CD24FB0D6963F7D28E17F72";
constexpr const char* kSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
constexpr const char* kSha1Upper = "A9993E364706816ABA3E25717850C26C9CD0D89D";
constexpr const char* kSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The value() call throws when a text has no GBK form, so a badly written case stops the test
// instead of parsing something else.
std::string gbk(std::string_view utf8) { return convertUtf8To(utf8, kGbk).value(); }

// What one entry should hold; names and paths as UTF-8, compared in the system code page.
struct Expected {
  std::int32_t line;
  CheckLayout layout;
  std::string name;
  std::string fullPath;
  std::string md5;  // empty: not expected
  std::string sha1;
  // Last and defaulted, so that a case without SHA-256 can end its initializer after sha1.
  std::string sha256 = {};
};

// One input text with everything the reader should report for it. The entries stand in the order
// of the text, and problemLines lists the refused lines in the order they are reported; a line
// that is passed over, such as a blank one, appears in neither.
struct ParseCase {
  const char* what;
  std::string text;
  std::vector<Expected> entries;
  std::vector<std::int32_t> problemLines;
};

// Writes six labelled lines, each closed by the given line end, which lets a case mix CR LF and LF
// blocks. An empty digest leaves its label with nothing after it, and the reader takes that as no
// digest rather than as a bad one.
std::string block(const std::string& name, const std::string& md5, const std::string& sha1,
                  const std::string& path, const std::string& end) {
  return "文件名：" + name + end + "MD5：" + md5 + end + "SHA1：" + sha1 + end + "文件大小：3" +
         end + "修改时间：2024-5-6 7:8:9" + end + "路径：" + path + end;
}

// Writes one record on a single CR LF line, with the fields joined by a spaced full-width comma.
// Unlike the block it has a version field and a longer label for the path. A line feed inside the
// name or path still splits it over several physical lines.
std::string oneLine(const std::string& name, const std::string& md5, const std::string& sha1,
                    const std::string& path) {
  return "文件名：" + name + " ， MD5：" + md5 + " ， SHA1：" + sha1 +
         " ， 文件大小：3 ， 修改时间：2024-5-6 7:8:9 ， 版本号：1.0 ， 文件路径：" + path + "\r\n";
}

// A block with a SHA256 line after the SHA1 line.
std::string block256(const std::string& name, const std::string& md5, const std::string& sha1,
                     const std::string& sha256, const std::string& path, const std::string& end) {
  return "文件名：" + name + end + "MD5：" + md5 + end + "SHA1：" + sha1 + end + "SHA256：" +
         sha256 + end + "文件大小：3" + end + "修改时间：2024-5-6 7:8:9" + end + "路径：" + path +
         end;
}

// Raises only the hex letters a to f, so digits stay as they are: 'a' is 0x61 and becomes 0x41,
// 'A'.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 0x20);
  }
  return text;
}

// Stands between blocks as in the text view. The reader passes it over without an entry or a
// problem, but it counts as a line.
const std::string kSep = "-----------------------------------------------";

// Builds the table that both table-driven tests walk through. Many cases join pieces of different
// layouts, because what the reader has decided from earlier lines (the spacing of sum lines, an
// open CSV header, a name that is still held) can change how a later line is read. When a piece is
// added or removed in the middle of a text, the line numbers of all entries and problems after it
// must be counted again.
std::vector<ParseCase> parseCases() {
  // The upper-case forms appear in the input only. The expected entries hold the lower-case ones,
  // which pins that digests are normalized while they are read.
  const std::string md5(kMd5), sha1(kSha1), md5Up(kMd5Upper), sha1Up(kSha1Upper);
  const std::string sha256(kSha256), sha256Up(upper(kSha256));
  // The first sum line fixes the spacing for the list. After "digest a.txt" with one space, a
  // second space belongs to the name, so "digest  b" gives " b" and "digest *c" gives "*c". After
  // a line with two spaces, a plain one-space line is a problem, while " *" is still a marker for
  // binary. A tag line in front decides nothing, so the sum line after it still makes the choice.
  const auto S = CheckLayout::SumLine;
  // Covers the BSD form "MD5 (f) = digest" and the tighter OpenSSL forms such as "MD5(f)= digest".
  // The tag sets the length: an MD5 tag with a 40-digit digest is refused although the digits
  // would fit SHA-1. Leading blanks are accepted, but two spaces before the parenthesis, a space
  // after the digest or a lower-case tag make the line a problem. The name runs to the last
  // closing part, so "a (1) = b.txt" stays whole.
  const auto B = CheckLayout::BsdTag;
  const auto K = CheckLayout::Block;
  // The path is the last field, so a separator inside it belongs to the path: "/d/x ， y/a.txt"
  // comes back whole. A record that stops after its MD5 field is a problem even though that digest
  // is good.
  const auto O = CheckLayout::OneLine;
  return {
      {"sum lines: text and binary markers, any case, both kinds, CR LF",
       md5 + "  a.txt\r\n" + sha1Up + " *b c.bin\r\n" + md5Up + "  dir/ lead and trail  \n",
       {{1, S, "a.txt", "", md5, ""},
        {2, S, "b c.bin", "", "", sha1},
        {3, S, "dir/ lead and trail  ", "", md5, ""}},
       {}},
      {"escaped names and a BOM",
       "\xEF\xBB\xBF\\" + md5 + "  new\\nline\\\\back\\rcr\n" + md5 + "  plain\\name\n",
       {{1, S, "new\nline\\back\rcr", "", md5, ""}, {2, S, "plain\\name", "", md5, ""}},
       {}},
      {"blank, comment and separator lines are passed over; the rest are problems",
       "\n# a comment\n   \n" + md5 + "\n" + md5.substr(1) + "  short\n" + md5 + "0000  long\n" +
           md5 + " \nnot a sum line\n\\" + md5 + "  bad\\escape\n",
       {},
       {4, 5, 6, 7, 8, 9}},
      {"md5 -r lines: the first sum line decides, and then a name may start with a space or *",
       md5 + " a.txt\n" + md5 + "  b\n" + sha1 + " *c\n" + md5 + " \n" + md5 + "  \n",
       {{1, S, "a.txt", "", md5, ""},
        {2, S, " b", "", md5, ""},
        {3, S, "*c", "", "", sha1},
        {5, S, " ", "", md5, ""}},
       {4}},
      {"after a two-space line, a one-space line is a problem",
       md5 + "  a\n" + md5 + " b\n" + md5 + " *c\n",
       {{1, S, "a", "", md5, ""}, {3, S, "c", "", md5, ""}},
       {2}},
      {"a TAB after the digest, as md5sum reads it: a marker may follow it",
       md5 + "\t*a\n" + md5 + "\t b\n" + md5 + "\tc\n" + md5 + " \td\n",
       {{1, S, "a", "", md5, ""}, {2, S, "b", "", md5, ""}},
       {3, 4}},
      {"a TAB after the digest in a one-space list: what follows it is the name",
       md5 + "\ta\n" + md5 + " \tb\n" + md5 + "\t*c\n" + md5 + " *\n" + md5 + "\t\n",
       {{1, S, "a", "", md5, ""},
        {2, S, "\tb", "", md5, ""},
        {3, S, "*c", "", md5, ""},
        {4, S, "*", "", md5, ""}},
       {5}},
      {"a NUL ends a plain name as md5sum reads it; elsewhere the line is refused",
       md5 + "  a" + std::string(1, '\0') + "junk\nMD5 (b" + std::string(1, '\0') + "x) = " + md5 +
           "\n\\" + md5 + "  c\\\\d" + std::string(1, '\0') + "e\n" + md5 + "  " +
           std::string(1, '\0') + "f\n{\"name\":\"g\\u0000h\",\"md5\":\"" + md5 + "\"}\n",
       {{1, S, "a", "", md5, ""}, {2, B, "b", "", md5, ""}},
       {3, 4, 5}},
      {"a tag line leaves the sum layout open",
       "MD5 (f) = " + md5 + "\n" + md5 + " a\n" + md5 + "  b\n",
       {{1, B, "f", "", md5, ""}, {2, S, "a", "", md5, ""}, {3, S, " b", "", md5, ""}},
       {}},
      {"OpenSSL tags and indented lines",
       "MD5(f)= " + md5 + "\nSHA1(g)= " + sha1Up + "\nMD5 (h)= " + md5 + "\n  MD5 (i) = " + md5 +
           "\n\tSHA1 (j)  =  " + sha1 + "\nMD5(k)=" + md5 + "\n \t" + md5 +
           "  l\nMD5  (m) = " + md5 + "\nMD5 (n) = " + md5 + " \nmd5 (o) = " + md5 + "\n",
       {{1, B, "f", "", md5, ""},
        {2, B, "g", "", "", sha1},
        {3, B, "h", "", md5, ""},
        {4, B, "i", "", md5, ""},
        {5, B, "j", "", "", sha1},
        {6, B, "k", "", md5, ""},
        {7, S, "l", "", md5, ""}},
       {8, 9, 10}},
      {"BSD tags, escaped, with parentheses and ' = ' in the name",
       "MD5 (a (1) = b.txt) = " + md5Up + "\nSHA1 (x) = " + sha1 + "\n\\MD5 (l\\nf) = " + md5 +
           "\nSHA256 (y) = " + md5 + md5 + "\nMD5 (z) = " + sha1 + "\nSHA512 (w) = " + md5 + "\n",
       {{1, B, "a (1) = b.txt", "", md5, ""},
        {2, B, "x", "", "", sha1},
        {3, B, "l\nf", "", md5, ""},
        {4, B, "y", "", "", "", md5 + md5}},
       {5, 6}},
      {"SHA-256 in sum lines, BSD tags and OpenSSL's two spellings; the tag decides the length",
       sha256 + "  a.iso\n" + sha256Up + " *b c.iso\nSHA256 (d.iso) = " + sha256Up +
           "\nSHA2-256(e.iso)= " + sha256 + "\nSHA256(f.iso)= " + sha256 +
           "\nSHA256 (g.iso) = " + sha1 + "\nSHA1 (h.iso) = " + sha256 + "\n" + sha256 + "0  i\n",
       {{1, S, "a.iso", "", "", "", sha256},
        {2, S, "b c.iso", "", "", "", sha256},
        {3, B, "d.iso", "", "", "", sha256},
        {4, B, "e.iso", "", "", "", sha256},
        {5, B, "f.iso", "", "", "", sha256}},
       {6, 7, 8}},
      {"this program's layouts with a SHA256 line or field",
       block256("a.txt", md5, sha1, sha256Up, "/d/a.txt", "\r\n") + kSep + "\r\n" +
           "文件名：b ， MD5：" + md5 + " ， SHA1：" + sha1 + " ， SHA256：" + sha256Up +
           " ， 文件大小：3 ， 修改时间：2024-5-6 7:8:9 ， 版本号： ， 文件路径：/b\r\n" +
           "文件名：c ， MD5： ， SHA1： ， SHA256：" + sha256.substr(1) +
           " ， 文件大小：3 ， 修改时间：t ， 版本号： ， 文件路径：/c\r\n" +
           "文件名,MD5,SHA1,文件大小,修改时间,版本号,路径,SHA256\r\nd,,,3,t,,/d," + sha256 +
           "\r\n\r\n{\"name\":\"e\",\"md5\":null,\"sha1\":null,\"sha256\":\"" + sha256 +
           "\",\"path\":\"/e\"}\n" + gbk(block256("表", "", "", sha256, "C:\\表", "\r\n")),
       {{1, K, "a.txt", "/d/a.txt", md5, sha1, sha256},
        {9, O, "b", "/b", md5, sha1, sha256},
        {12, CheckLayout::CsvRecord, "d", "/d", "", "", sha256},
        {14, CheckLayout::JsonLine, "e", "/e", "", "", sha256},
        {15, K, "表", "C:\\表", "", "", sha256}},
       {10}},
      {"text view blocks with separators, CR LF",
       block("a.txt", md5Up, sha1Up, "/data/a.txt", "\r\n") + kSep + "\r\n" +
           block("b.txt", "", sha1Up, "/data/b.txt", "\r\n") + kSep + "\r\n",
       {{1, K, "a.txt", "/data/a.txt", md5, sha1}, {8, K, "b.txt", "/data/b.txt", "", sha1}},
       {}},
      {"a bare LF inside a name or path of CR LF blocks belongs to it",
       block("new\nline", md5, "", "/d/new\nline", "\r\n") + "\r\n" +
           oneLine("x\ny", md5, "", "/x\ny") + md5 + "  after\r\n",
       {{1, K, "new\nline", "/d/new\nline", md5, ""},
        {10, O, "x\ny", "/x\ny", md5, ""},
        {13, S, "after", "", md5, ""}},
       {}},
      // Texts put together from outputs with different line ends: every record is read.
      {"CSV records in CR LF, then sum lines in LF",
       "文件名,MD5,SHA1,文件大小,修改时间,版本号,路径\r\na," + md5 + ",,3,t,,/d/a\r\n" + md5 +
           "  c\n" + md5 + "  d\n" + md5 + "  e\n",
       {{2, CheckLayout::CsvRecord, "a", "/d/a", md5, ""},
        {3, S, "c", "", md5, ""},
        {4, S, "d", "", md5, ""},
        {5, S, "e", "", md5, ""}},
       {}},
      {"a CR LF log, then an LF log",
       block("a", md5, "", "/a", "\r\n") + "\r\n" + block("b", md5, "", "/b", "\n") + "\n" +
           block("c", md5, "", "/c", "\n"),
       {{1, K, "a", "/a", md5, ""}, {8, K, "b", "/b", md5, ""}, {15, K, "c", "/c", md5, ""}},
       {}},
      {"an LF log, then a CR LF log",
       block("a", md5, "", "/a", "\n") + "\n" + block("b", md5, "", "/b", "\r\n") + "\r\n" +
           block("c", md5, "", "/c", "\r\n"),
       {{1, K, "a", "/a", md5, ""}, {8, K, "b", "/b", md5, ""}, {15, K, "c", "/c", md5, ""}},
       {}},
      {"CR LF sum lines, then LF blocks and one-line records",
       md5 + "  s\r\n" + block("a", md5, "", "/a", "\n") + "文件名：b ， MD5：" + md5 +
           " ， SHA1： ， 文件大小：3 ， 修改时间：t ， 版本号： ， 文件路径：/b\n" + md5 + "  t\n",
       {{1, S, "s", "", md5, ""},
        {2, K, "a", "/a", md5, ""},
        {8, O, "b", "/b", md5, ""},
        {9, S, "t", "", md5, ""}},
       {}},
      {"a CSV name holding a bare LF in a CR LF file is one record; an open quote gives up at a "
       "line of its own",
       "文件名,MD5,SHA1,文件大小,修改时间,版本号,路径\r\n\"x\ny\"," + md5 +
           ",,3,t,,\"/d/x\ny\"\r\n" + md5 + "  z\r\n\"open," + md5 + ",,3,t,,/d/o\n" + md5 +
           "  w\n",
       {{2, CheckLayout::CsvRecord, "x\ny", "/d/x\ny", md5, ""},
        {5, S, "z", "", md5, ""},
        {7, S, "w", "", md5, ""}},
       {6}},
      {"a held name line meets a record or the end of the text: its lines are read one by one",
       md5 + "  s\r\n文件名：a\n" + md5 + "  t\n" + md5 + "  u\r\n文件名：b\nrest of b\n",
       {{1, S, "s", "", md5, ""}, {3, S, "t", "", md5, ""}, {4, S, "u", "", md5, ""}},
       {2, 5, 6}},
      {"log blocks with empty lines, LF, a truncated last block",
       block("a b .txt", md5, "", "C:\\x\\a b .txt", "\n") + "\n" + "文件名：c\nMD5：" + md5 + "\n",
       {{1, K, "a b .txt", "C:\\x\\a b .txt", md5, ""}, {8, K, "c", "", md5, ""}},
       {}},
      {"blocks with a bad digest, no digest, or a field before any name",
       block("a", md5.substr(2), sha1, "/a", "\n") + "\n" + block("b", "", "", "/b", "\n") +
           "\nMD5：" + md5 + "\n",
       {},
       {2, 8, 15}},
      {"one-line layout, both digests, separators kept in the path",
       oneLine("a.txt", md5Up, sha1Up, "/d/x ， y/a.txt") + oneLine("b", "", sha1, "/b") +
           oneLine("c", "xyz", "", "/c") + "文件名：d ， MD5：" + md5 + "\r\n",
       {{1, O, "a.txt", "/d/x ， y/a.txt", md5, sha1}, {2, O, "b", "/b", "", sha1}},
       {3, 4}},
      {"KELM rules, in UTF-8 and GBK",
       md5Up + "|无动作|进程MD5|文件名,a b.exe\r\n" + gbk(md5 + "|无动作|进程MD5|文件名,表.exe") +
           "\r\n|无动作|进程MD5|文件名,nomd5.exe\r\n",
       {{1, CheckLayout::KelmRule, "a b.exe", "", md5, ""},
        {2, CheckLayout::KelmRule, "表.exe", "", md5, ""}},
       {3}},
      {"CSV records under the header, quoted fields, until a blank line",
       "文件名,MD5,SHA1,文件大小,修改时间,版本号,路径\r\na.txt," + md5Up + "," + sha1Up +
           ",3,t,,/d/a.txt\r\n\"x, \"\"y\"\"\",," + sha1 + ",1,t,1.0,\"/d/x, \"\"y\"\"\"\r\n" +
           "short,row\r\n\r\n" + md5 + "  after-csv\r\n",
       {{2, CheckLayout::CsvRecord, "a.txt", "/d/a.txt", md5, sha1},
        {3, CheckLayout::CsvRecord, "x, \"y\"", "/d/x, \"y\"", "", sha1},
        {6, S, "after-csv", "", md5, ""}},
       {4}},
      {"a CSV record whose name begins with # is a record, not a comment",
       "文件名,MD5,SHA1,文件大小,修改时间,版本号,路径\r\n#a.txt," + md5 + ",,3,t,,/d/#a.txt\r\nb," +
           md5 + ",,3,t,,/d/b\r\n",
       {{2, CheckLayout::CsvRecord, "#a.txt", "/d/#a.txt", md5, ""},
        {3, CheckLayout::CsvRecord, "b", "/d/b", md5, ""}},
       {}},
      {"after CSV records, every other layout is still read",
       "文件名,MD5,SHA1,文件大小,修改时间,版本号,路径\r\na.txt," + md5 + ",,3,t,,/d/a.txt\r\n" +
           md5 + "  sum.txt\r\nMD5 (tag.txt) = " + md5 + "\r\n{\"name\":\"j\",\"md5\":\"" + md5 +
           "\",\"path\":\"/j\"}\r\nb.txt,," + sha1 + ",1,t,,/d/b.txt\r\nnonsense\r\n",
       {{2, CheckLayout::CsvRecord, "a.txt", "/d/a.txt", md5, ""},
        {3, S, "sum.txt", "", md5, ""},
        {4, B, "tag.txt", "", md5, ""},
        {5, CheckLayout::JsonLine, "j", "/j", md5, ""},
        {6, CheckLayout::CsvRecord, "b.txt", "/d/b.txt", "", sha1}},
       {7}},
      {"JSON lines, with the exact bytes of a name that is not UTF-8",
       "{\"name\":\"a.txt\",\"md5\":\"" + md5Up + "\",\"sha1\":null,\"path\":\"/d/a.txt\"}\n" +
           "{\"name\":\"\\ufffd.txt\",\"name_bytes\":\"782e747874\",\"md5\":null,\"sha1\":\"" +
           sha1 + "\",\"path\":\"/x\"}\n{\"name\": \"broken\"\n{\"name\":\"n\"}\n",
       {{1, CheckLayout::JsonLine, "a.txt", "/d/a.txt", md5, ""},
        {2, CheckLayout::JsonLine, "x.txt", "/x", "", sha1}},
       {3, 4}},
      {"a GBK log from the Windows program",
       gbk(block("文件.txt", md5Up, sha1Up, "C:\\数据\\文件.txt", "\r\n") + "\r\n") +
           gbk(oneLine("表.txt", md5Up, "", "C:\\表.txt")),
       {{1, K, "文件.txt", "C:\\数据\\文件.txt", md5, sha1},
        {8, O, "表.txt", "C:\\表.txt", md5, ""}},
       {}},
  };
}

// Compares each case field by field, with its description and the entry's index in the trace.
TEST(CheckFileTest, ReadsEveryLayoutAndNamesTheLinesItCannotRead) {
  for (const ParseCase& c : parseCases()) {
    SCOPED_TRACE(c.what);
    const CheckText parsed = parseCheckText(c.text);
    EXPECT_EQ(parsed.entries.size(), c.entries.size());
    // Bounded by both sizes, so after a wrong count the entries that both lists have are still
    // compared and the first one that slipped shows up.
    for (std::size_t i = 0; i < c.entries.size() && i < parsed.entries.size(); ++i) {
      SCOPED_TRACE(i);
      const Expected& want = c.entries[i];
      const CheckEntry& got = parsed.entries[i];
      EXPECT_EQ(got.line, want.line);
      EXPECT_EQ(got.layout, want.layout);
      // The expected names are converted rather than the parsed ones, since an entry holds its
      // name in the system code page.
      EXPECT_EQ(got.name, utf8ToSystemText(want.name));
      EXPECT_EQ(got.fullPath, utf8ToSystemText(want.fullPath));
      // An absent digest is read as empty text here, which matches the empty strings in the table.
      EXPECT_EQ(got.md5.value_or(""), want.md5);
      EXPECT_EQ(got.sha1.value_or(""), want.sha1);
      EXPECT_EQ(got.sha256.value_or(""), want.sha256);
    }
    // The whole list is compared at once, so a missing, repeated or misplaced problem line fails
    // the case.
    std::vector<std::int32_t> lines;
    for (const CheckLineProblem& p : parsed.problems) {
      lines.push_back(p.line);
      EXPECT_FALSE(p.reason.empty());
    }
    EXPECT_EQ(lines, c.problemLines);
  }
}

// Fed a line at a time and taken after every line, the reader gives what the whole text gives:
// records that span lines, and the layout decisions, survive a take.
TEST(CheckFileTest, AReaderFedLineByLineGivesWhatTheWholeTextGives) {
  for (const ParseCase& c : parseCases()) {
    SCOPED_TRACE(c.what);
    const CheckText whole = parseCheckText(c.text);
    CheckTextReader reader;
    std::vector<CheckEntry> entries;
    std::vector<CheckLineProblem> problems;
    // Appends what the reader hands over to the running lists. An entry must leave the reader with
    // the take that returns it: if it came again with the next one, the counts at the end would
    // differ from the whole parse.
    const auto takeAll = [&] {
      CheckText taken = reader.take();
      entries.insert(entries.end(), taken.entries.begin(), taken.entries.end());
      problems.insert(problems.end(), taken.problems.begin(), taken.problems.end());
    };
    std::string_view text = c.text;
    while (!text.empty()) {
      // The line is passed without its LF but with its CR, because the reader needs the CR to tell
      // the two line ends apart.
      const std::size_t end = text.find('\n');
      reader.addLine(text.substr(0, end));
      // A last line without an LF has end == npos, and end + 1 would wrap to 0 and remove nothing,
      // so the loop would never finish. A text that ends in an LF gives no extra empty line.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      takeAll();
    }
    // The end of the text settles what is still open, such as a last block without its path or a
    // name line waiting for the rest of its record. The take after it is needed to collect those.
    reader.finish();
    takeAll();
    // Stops here on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(entries.size(), whole.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].line, whole.entries[i].line);
      EXPECT_EQ(entries[i].name, whole.entries[i].name);
      EXPECT_EQ(entries[i].fullPath, whole.entries[i].fullPath);
    }
    ASSERT_EQ(problems.size(), whole.problems.size());
  }
}

// A labelled line with a bare LF in a text that never has a CR LF: its lines are read one by one
// once the join gives up, and no line is lost.
TEST(CheckFileTest, AJoinThatNeverMeetsACrLfGivesItsLinesBack) {
  std::string text = "文件名：a\n";
  for (int i = 0; i < 20000; ++i) text += std::string(kMd5) + "  f" + std::to_string(i) + "\n";
  const CheckText parsed = parseCheckText(text);
  EXPECT_EQ(parsed.entries.size(), 20000u);
  ASSERT_FALSE(parsed.entries.empty());
  EXPECT_EQ(parsed.entries.front().line, 2);
  EXPECT_EQ(parsed.entries.back().name, "f19999");
}

#ifndef _WIN32
// The bytes that a CSV written on a UTF-8 system escaped come back as they were.
TEST(CheckFileTest, ReadsTheEscapedBytesOfCsvCells) {
  // U+FFFD in UTF-8. In a CSV cell it introduces two hex digits for one raw byte, and doubled it
  // stands for itself.
  const std::string replacement = "\xEF\xBF\xBD";
  const CheckText parsed = parseCheckText("文件名,MD5,SHA1,文件大小,修改时间,版本号,路径\r\nx" +
                                          replacement + "CE" + replacement + "C4.txt," + kMd5 +
                                          ",,3,t,,/d/x" + replacement + replacement + ".txt\r\n");
  ASSERT_EQ(parsed.entries.size(), 1u);
  // The marked CE and C4 become the bytes 0xCE 0xC4, while the doubled mark in the path becomes a
  // single one.
  EXPECT_EQ(parsed.entries[0].name, "x\xCE\xC4.txt");
  EXPECT_EQ(parsed.entries[0].fullPath, "/d/x" + replacement + ".txt");
}

// The labels are UTF-8 and the name is GBK, so the text as a whole is not valid UTF-8. The labels
// must still be recognized, and the name and path must come back byte for byte, without
// conversion.
TEST(CheckFileTest, KeepsTheGbkBytesOfANameInsideAUtf8Log) {
  const std::string gbkName = gbk("文件.txt");
  const CheckText parsed =
      parseCheckText(block(gbkName, kMd5, "", "/d/" + gbkName, "\r\n") + kSep + "\r\n");
  ASSERT_EQ(parsed.entries.size(), 1u);
  EXPECT_EQ(parsed.entries[0].name, gbkName);
  EXPECT_EQ(parsed.entries[0].fullPath, "/d/" + gbkName);
}
#endif

TEST(CheckFileTest, EmptyTextHasNeitherEntriesNorProblems) {
  // A BOM alone counts as no text, and blank lines are passed over silently.
  for (const char* text : {"", "\xEF\xBB\xBF", "\r\n\r\n"}) {
    const CheckText parsed = parseCheckText(text);
    EXPECT_TRUE(parsed.entries.empty());
    EXPECT_TRUE(parsed.problems.empty());
  }
}

TEST(SumNamesTest, EscapesAndUnescapesEveryByte) {
  std::string all;
  // Starts at 1, so NUL is left out; the other 255 byte values are all there, including the
  // backslash, LF and CR that need escaping.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  for (const std::string& name : {std::string("plain"), std::string("a\\b\nc\rd"), all}) {
    const EscapedName escaped = escapeSumName(name);
    // The flag is set only if something was replaced. A sum line needs it to know whether to begin
    // with a backslash.
    EXPECT_EQ(escaped.escaped, name != "plain");
    // An escaped name must fit on one line of a sum file.
    EXPECT_EQ(escaped.text.find('\n'), std::string::npos);
    EXPECT_EQ(unescapeSumName(escaped.text), name);
  }
  // A backslash with nothing after it, or before a letter that is no known escape, makes the whole
  // name unreadable instead of being kept as it stands.
  EXPECT_EQ(unescapeSumName("trailing\\"), std::nullopt);
  EXPECT_EQ(unescapeSumName("\\t"), std::nullopt);
}

}  // namespace
}  // namespace tessvar
