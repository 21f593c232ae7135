/*
 * Tests sorting the result table by one column, from byte comparison and ASCII case folding up to
 * header clicks. sortResultColumn applies its order through a single reorderRows, so the cells and
 * keys of a row move together while the selection stays at its position. onResultHeaderClick takes
 * the direction from the marker's text and changes the marker once it has sorted. The order must
 * equal that of selectionOrder, in which equal keys come out reversed, so most checks name the
 * rows in their path cells and compare the whole row order.
 */
#include "results/sort.h"
#include "support/reference_sort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/ui_text.h"
#include "results/memory_result_table.h"

namespace tessvar {
namespace {

using ::testing::ElementsAre;

constexpr std::int32_t kNameColumn = 0;
constexpr std::int32_t kMd5Column = 1;
constexpr std::int32_t kSizeColumn = 3;
constexpr std::int32_t kTimeColumn = 4;
constexpr std::int32_t kVersionColumn = 5;
// A header click on this column does not sort, which leaves its cells free to name the rows.
constexpr std::int32_t kPathColumn = 6;
constexpr std::int32_t kSha256Column = 7;

// A marker kept in memory. Its initial text is not "1", so the first click on a new marker sorts
// descending.
class TextMarker : public SortMarker {
 public:
  Text text() const override { return text_; }
  void setText(const Text& text) override { text_ = text; }

 private:
  Text text_ = uiText(UiText::SortMarkerInitial);
};

// Rows whose `column` holds `keys` in order and whose path cell names the row ("A", "B", ...).
MemoryResultTable tableOf(std::int32_t column, const std::vector<Text>& keys) {
  MemoryResultTable table;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::int32_t row = table.appendRow();
    table.setCellText(row, column, keys[i]);
    // Written after the key, so a table keyed on the path column itself would lose its keys. Row 2
    // is "C" wherever a sort moves it.
    table.setCellText(row, kPathColumn, Text(1, static_cast<char>('A' + i)));
  }
  return table;
}

std::vector<Text> columnTexts(const ResultTable& table, std::int32_t column) {
  std::vector<Text> texts;
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    texts.push_back(table.cellText(row, column));
  }
  return texts;
}

// --- byte comparison and case folding -----------------------------------------------------

struct CompareCase {
  std::string a;
  std::string b;
  // Exactly -1, 0 or 1, not just a sign: the test also swaps the two texts and expects the negated
  // value.
  std::int32_t expected;
};

TEST(CompareTextBytesTest, OrdersByUnsignedBytesUpToTheFirstZero) {
  using namespace std::string_literals;
  // The s suffix keeps zero bytes inside the std::string, where a plain literal would end at the
  // first one. In the last case the left text ends after 'a' while the right one goes on with
  // 0x01, so the left is smaller.
  const CompareCase cases[] = {
      {"", "", 0},
      {"", "a", -1},
      {"a", "", 1},
      {"ab", "abc", -1},
      {"abc", "abd", -1},
      {"b", "abc", 1},
      {"a", "B", 1},        // no collation: 'a' is 0x61, 'B'
                            // is 0x42
      {"1000", "20", -1},   // digits are text too
      {"\x80", "\x7F", 1},  // bytes are unsigned
      {"\xFF", "\xFE", 1},
      {"\xB0\xA1", "a", 1},
      {"a\0z"s, "a", 0},  // the zero byte ends the
                          // text
      {"a\0z"s, "a\0b"s, 0},
      {"\0x"s, "", 0},
      {"a\0"s, "a\x01", -1},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(compareTextBytes(c.a, c.b), c.expected)
        << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
    EXPECT_EQ(compareTextBytes(c.b, c.a), -c.expected);
  }
}

struct UpperCase {
  // Picks the code page: UTF-8, or the double-byte one in which a lead byte such as 0x81 takes the
  // next byte into its character.
  bool utf8;
  std::string text;
  std::string expected;
};

TEST(UpperCaseAsciiTest, RaisesOnlySingleByteSmallLetters) {
  using namespace std::string_literals;
  // In the double-byte page the 0x61 after 0x81 is half of a character, and raising it to 0x41
  // would produce a different character. In UTF-8 the stray 0xE6 does not swallow the 'y' after
  // it, so that letter is raised. The result also stops at the first zero byte: "ab", zero, "cd"
  // gives "AB".
  const UpperCase cases[] = {
      {true, "abc.Txt", "ABC.TXT"},
      {true, "`az{@AZ[", "`AZ{@AZ["},                            // the letters' neighbours stay
      {true, "\xC3\xA9\xE6\x96\x87x", "\xC3\xA9\xE6\x96\x87X"},  // "é文x"
      {true, "\xE6y", "\xE6Y"},                                  // a stray lead byte is one char
      {true, "ab\0cd"s, "AB"},
      {false, "\x81\x61", "\x81\x61"},  // a GBK character whose second byte is 'a'
      {false, "a\x81\x61z", "A\x81\x61Z"},
      {false, "\xB0\xA1q", "\xB0\xA1Q"},
      {false, "q\x81", "Q\x81"},    // a lead byte at the end stands alone
      {false, "\x81\0a"s, "\x81"},  // the zero byte ends the text, even after a lead byte
      {false, "", ""},
  };
  for (const UpperCase& c : cases) {
    const CodePage page = c.utf8 ? CodePage::utf8() : CodePage::doubleByteHighBit();
    EXPECT_EQ(upperCaseAscii(c.text, page), c.expected) << ::testing::PrintToString(c.text);
  }
}

// --- the sort against the selection it replaces -------------------------------------------

using testing::selectionOrder;

// Random short keys from pieces that meet at every interesting boundary: both cases of a few
// letters, digits, multi-byte characters (some with an ASCII letter inside), stray lead bytes
// and zero bytes. A shared stem of 7 to 10 bytes makes keys that first differ past byte 8.
class KeyMaker {
 public:
  // The same seed yields the same keys, so a failure can be repeated from the seed in its trace.
  KeyMaker(bool utf8, std::uint32_t seed) : utf8_(utf8), random_(seed) {}

  Text key() {
    // The empty stem is listed twice, so about two keys in seven start without one. The last stem
    // ends in a lone lead byte: in the double-byte page the first byte of the next piece completes
    // that character, and an 'a' landing there must not be folded.
    static const std::vector<std::string> kStems = {
        "", "", "report_", "Report_2", "REPORT_20", "report_202", "\xB0\xA1\xB0\xA1\xB0\xA1\xB0"};
    Text text = kStems[static_cast<std::size_t>(pick(static_cast<int>(kStems.size())))];
    // Zero to four pieces; an empty stem with no pieces gives an empty key.
    const int pieces = pick(5);
    for (int i = 0; i < pieces; ++i) text += piece();
    return text;
  }

 private:
  Text piece() {
    // The zero byte needs the counted constructor, since a "\0" literal would become an empty
    // string.
    static const std::vector<std::string> kCommon = {
        "a", "A", "b", "B", "z", "Z", "0", "9", ".", "_", std::string(1, '\0')};
    // The first two pieces differ only in a second byte that is 'a' or 'A', so folding byte by
    // byte would wrongly make them equal.
    static const std::vector<std::string> kGbk = {"\x81\x61", "\x81\x41", "\xB0\xA1",
                                                  "\xB0\xA2", "\x81",     "\xFE"};
    static const std::vector<std::string> kUtf8 = {"\xC3\xA9",     "\xC3\x89", "\xE6\x96\x87",
                                                   "\xE5\xAD\x97", "\xE6",     "\x80"};
    const auto& wide = utf8_ ? kUtf8 : kGbk;
    // One index runs over both lists. With 11 common and 6 wide pieces, 0 to 10 choose a common
    // one and 11 to 16 a wide one, 11 being the first of those.
    const int index = pick(static_cast<int>(kCommon.size() + wide.size()));
    return index < static_cast<int>(kCommon.size()) ? kCommon[index] : wide[index - kCommon.size()];
  }

  // Gives 0 to count - 1, so count must be at least 1.
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  bool utf8_;
  std::mt19937 random_;
};

TEST(SortResultColumnTest, MatchesTheSelectionOrderOnRandomTables) {
  // Odd seeds use the double-byte page and even seeds UTF-8, a hundred tables each.
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const bool utf8 = seed % 2 == 0;
    const CodePage page = utf8 ? CodePage::utf8() : CodePage::doubleByteHighBit();
    KeyMaker maker(utf8, seed);
    std::mt19937 random(seed);
    const auto rows = std::uniform_int_distribution<std::int32_t>(0, 30)(random);

    // Each column draws from a small pool so that equal keys are common.
    MemoryResultTable original;
    // One pool for each of columns 0 to 5. The path column has none because it holds the row
    // numbers.
    std::vector<std::vector<Text>> pools(6);
    for (auto& pool : pools) {
      // The + 1 keeps a pool from being empty even for a table without rows; 30 rows share 11
      // keys.
      for (std::int32_t i = 0; i < rows / 3 + 1; ++i) pool.push_back(maker.key());
    }
    // Sizes and times as the scan writes them, beside the text keys.
    const auto number = [&](int most) {
      return std::uniform_int_distribution<int>(0, most)(random);
    };
    for (std::int32_t i = 0; i < rows / 3 + 1; ++i) {
      // About one size in four is -1, the rest run from 0 to 200000. Their differing lengths make
      // number order and text order disagree.
      pools[kSizeColumn].push_back(std::to_string(number(3) == 0 ? -1 : number(200000)));
      // Nothing is padded with zeros, as in "2024-9-3 9:1:0", so text order is not time order.
      // Days stop at 28, which exists in every month.
      pools[kTimeColumn].push_back(
          std::to_string(1960 + number(80)) + "-" + std::to_string(1 + number(11)) + "-" +
          std::to_string(1 + number(27)) + " " + std::to_string(number(23)) + ":" +
          std::to_string(number(1)) + ":" + std::to_string(number(59)));
    }
    for (std::int32_t row = 0; row < rows; ++row) {
      original.appendRow();
      for (std::int32_t column = 0; column < 6; ++column) {
        const auto& pool = pools[static_cast<std::size_t>(column)];
        // The range includes pool.size() itself, one past the last key, and that index stands for
        // an empty cell. With 8 keys, one cell in nine is empty on average.
        const auto index = std::uniform_int_distribution<std::size_t>(0, pool.size())(random);
        original.setCellText(row, column, index < pool.size() ? pool[index] : Text());
      }
      // The original row number travels with its row, so after a sort this column reads as the
      // order that was applied.
      original.setCellText(row, kPathColumn, std::to_string(row));
    }

    for (std::int32_t column = 0; column < 6; ++column) {
      for (const bool ascending : {true, false}) {
        for (const bool caseSensitive : {true, false}) {
          SCOPED_TRACE(::testing::Message() << "seed " << seed << ", column " << column
                                            << (ascending ? ", ascending" : ", descending")
                                            << (caseSensitive ? ", case-sensitive" : ""));
          std::vector<Text> expected;
          // selectionOrder returns indexes into the unsorted table, which as text are the path
          // cells expected from top to bottom.
          for (const std::int32_t row :
               selectionOrder(original, column, ascending, caseSensitive, page)) {
            expected.push_back(std::to_string(row));
          }
          // Each combination starts from a new copy, because the result for equal keys depends on
          // the order before the sort.
          MemoryResultTable sorted = original;
          sortResultColumn(sorted, column, ascending, caseSensitive, page);
          ASSERT_EQ(columnTexts(sorted, kPathColumn), expected)
              << ::testing::PrintToString(columnTexts(original, column));
        }
      }
    }
  }
}

// Counts the writes a sort makes, to keep it to one reorder.
class CountingTable : public MemoryResultTable {
 public:
  void setCellText(std::int32_t row, std::int32_t column, const Text& text) override {
    ++cellWrites;
    MemoryResultTable::setCellText(row, column, text);
  }
  void reorderRows(std::span<const std::int32_t> order) override {
    ++reorders;
    MemoryResultTable::reorderRows(order);
  }
  int cellWrites = 0;
  int reorders = 0;
};

TEST(SortResultColumnTest, AppliesTheOrderInOneReorder) {
  CountingTable table;
  for (std::int32_t row = 0; row < 50; ++row) {
    table.appendRow();
    // 37 and 50 have no common factor, so the rows get each number from 0 to 49 once, in mixed
    // order: 0, 37, 24, 11 and so on.
    table.setCellText(row, kSizeColumn, std::to_string((row * 37) % 50));
  }
  // Filling the table went through the counting setCellText too, so the count restarts here.
  table.cellWrites = 0;
  sortResultColumn(table, kSizeColumn, true, false);
  EXPECT_EQ(table.reorders, 1);
  EXPECT_EQ(table.cellWrites, 0);
  EXPECT_EQ(table.cellText(0, kSizeColumn), "0");
  // In text order the last cell would be "9".
  EXPECT_EQ(table.cellText(49, kSizeColumn), "49");
}

// --- header clicks ------------------------------------------------------------------------

TEST(HeaderClickTest, NameSortsCaseSensitivelyFirstDescendingThenAscending) {
  MemoryResultTable table = tableOf(kNameColumn, {"b.txt", "A.txt", "a.txt"});
  TextMarker marker;
  // The initial marker leads to a descending sort by bytes, 'b' (0x62), 'a' (0x61), 'A' (0x41),
  // and becomes "1". That makes the next click ascending, after which the marker is "2".
  onResultHeaderClick(table, marker, kNameColumn);
  EXPECT_THAT(columnTexts(table, kNameColumn), ElementsAre("b.txt", "a.txt", "A.txt"));
  EXPECT_EQ(marker.text(), "1");
  onResultHeaderClick(table, marker, kNameColumn);
  EXPECT_THAT(columnTexts(table, kNameColumn), ElementsAre("A.txt", "a.txt", "b.txt"));
  EXPECT_EQ(marker.text(), "2");
}

TEST(HeaderClickTest, DigestsThatDifferOnlyInCaseSwapPlacesOnEverySort) {
  MemoryResultTable table = tableOf(kMd5Column, {"0cc175b9c0f1b6a8", "0CC175B9C0F1B6A8"});
  TextMarker marker;
  std::vector<Text> before = columnTexts(table, kPathColumn);
  // With case folded the two digests are equal, and equal keys are reversed whatever the
  // direction. Four clicks cover each direction twice.
  for (int click = 0; click < 4; ++click) {
    onResultHeaderClick(table, marker, kMd5Column);
    const std::vector<Text> after = columnTexts(table, kPathColumn);
    EXPECT_THAT(after, ElementsAre(before[1], before[0])) << "click " << click;
    before = after;
  }
}

// The SHA256 column, after the seven, sorts like the SHA1 column: by text, case folded, and
// every cell of a row moves with it.
TEST(HeaderClickTest, Sha256ColumnSortsLikeTheOtherDigests) {
  MemoryResultTable table =
      tableOf(kSha256Column, {"ba7816bf", "E3B0C442", "", "BA7816BF8F", "e3b0c441"});
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    // The name repeats the row's own digest, so a cell left behind by the sort would no longer
    // match.
    table.setCellText(row, kNameColumn, table.cellText(row, kSha256Column) + ".name");
  }
  TextMarker marker;
  onResultHeaderClick(table, marker, kSha256Column);
  // Folded and descending, "E3B0C442" comes before "E3B0C441". "BA7816BF8F" comes before
  // "BA7816BF" because a longer text is greater than its own beginning, and the empty cell is
  // last.
  EXPECT_THAT(columnTexts(table, kSha256Column),
              ElementsAre("E3B0C442", "e3b0c441", "BA7816BF8F", "ba7816bf", ""));
  EXPECT_THAT(columnTexts(table, kPathColumn), ElementsAre("B", "E", "D", "A", "C"));
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    EXPECT_EQ(table.cellText(row, kNameColumn), table.cellText(row, kSha256Column) + ".name");
  }
  onResultHeaderClick(table, marker, kSha256Column);
  EXPECT_THAT(columnTexts(table, kPathColumn), ElementsAre("C", "A", "D", "E", "B"));
}

TEST(HeaderClickTest, EqualKeysReverseTheirOrderInBothDirections) {
  MemoryResultTable empties = tableOf(kVersionColumn, {"", "", ""});
  TextMarker marker;
  onResultHeaderClick(empties, marker, kVersionColumn);
  EXPECT_THAT(columnTexts(empties, kPathColumn), ElementsAre("C", "B", "A"));
  onResultHeaderClick(empties, marker, kVersionColumn);
  EXPECT_THAT(columnTexts(empties, kPathColumn), ElementsAre("A", "B", "C"));

  MemoryResultTable mixed = tableOf(kVersionColumn, {"x", "x", "a"});
  // Copied before the first sort so that both directions start from A, B, C.
  MemoryResultTable copy = mixed;
  sortResultColumn(mixed, kVersionColumn, true, false);
  EXPECT_THAT(columnTexts(mixed, kPathColumn), ElementsAre("C", "B", "A"));
  // Descending is not the ascending result read backwards: that would be A, B, C, but the equal
  // pair is again reversed to B, A.
  sortResultColumn(copy, kVersionColumn, false, false);
  EXPECT_THAT(columnTexts(copy, kPathColumn), ElementsAre("B", "A", "C"));
}

struct TypedSortCase {
  const char* what;
  std::int32_t column;
  std::vector<Text> cells;      // rows A, B, C, ... in table order
  std::vector<Text> ascending;  // the rows' path cells, smallest first
};

// Sizes by number and times by time point; cells that read as no value come first, among
// themselves by text with case folded, and equal keys reverse their order as in every column.
TEST(SortResultColumnTest, SizesAndTimesSortByValue) {
  // Cells are matched to rows by position. In the 32-bit case, 4294967296 cut to 32 bits would
  // become 0 and sort before 4294967295. Among the unreadable sizes, "12a" is no number despite
  // its leading digits; folded, the order is "", "12A", then the two equal "X" with the later row
  // E before C, and only then 3 and 7. A date without a time of day, "2024-1-1", counts as
  // unreadable and is placed by its text.
  const TypedSortCase cases[] = {
      {"sizes",
       kSizeColumn,
       {"999", "20", "1000", "0", "100000", "2"},
       {"D", "F", "B", "A", "C", "E"}},
      {"a size of -1 (not found) before 0", kSizeColumn, {"0", "-1", "5"}, {"B", "A", "C"}},
      {"sizes past 32 bits",
       kSizeColumn,
       {"4294967296", "4294967295", "9000000000000000000"},
       {"B", "A", "C"}},
      {"empty and unreadable size cells first, by folded text",
       kSizeColumn,
       {"7", "", "x", "12a", "X", "3"},
       {"B", "D", "E", "C", "F", "A"}},
      {"equal sizes latest first", kSizeColumn, {"5", "5", "1"}, {"C", "B", "A"}},
      {"hours and months",
       kTimeColumn,
       {"2024-10-1 10:0:0", "2024-9-30 9:5:0", "2024-10-1 9:5:0", "2023-12-31 23:59:59"},
       {"D", "B", "C", "A"}},
      {"seconds and the fallback time",
       kTimeColumn,
       {"2024-1-1 0:0:10", "100-1-1 0:0:0", "2024-1-1 0:0:9", "1969-12-31 16:0:0"},
       {"B", "D", "C", "A"}},
      {"unreadable times first",
       kTimeColumn,
       {"2024-1-1 0:0:0", "", "yesterday", "2024-1-1"},
       {"B", "D", "C", "A"}},
      {"equal times latest first", kTimeColumn, {"2024-1-1 0:0:0", "2024-1-1 0:0:0"}, {"B", "A"}},
  };
  for (const TypedSortCase& c : cases) {
    MemoryResultTable up = tableOf(c.column, c.cells);
    MemoryResultTable down = up;
    sortResultColumn(up, c.column, true, false);
    EXPECT_EQ(columnTexts(up, kPathColumn), c.ascending) << c.what << ", ascending";
    // Descending is ascending read backwards, except that equal keys again go latest first.
    std::vector<Text> expected;
    // This has to run before down is sorted: only then does row index 0 still mean A, 1 mean B,
    // and so on.
    for (std::int32_t row : selectionOrder(down, c.column, false, false)) {
      expected.push_back(Text(1, static_cast<char>('A' + row)));
    }
    sortResultColumn(down, c.column, false, false);
    EXPECT_EQ(columnTexts(down, kPathColumn), expected) << c.what << ", descending";
  }
  // Descending by size: the biggest file first, the unreadable cells last.
  MemoryResultTable sizes = tableOf(kSizeColumn, {"10", "", "1000000", "9"});
  sortResultColumn(sizes, kSizeColumn, false, false);
  EXPECT_THAT(columnTexts(sizes, kSizeColumn), ElementsAre("1000000", "10", "9", ""));
}

TEST(HeaderClickTest, HeaderClicksSortSizesAsNumbers) {
  MemoryResultTable table = tableOf(kSizeColumn, {"999", "20", "1000"});
  TextMarker marker;
  // Starting from "1" makes the first click ascending. As text the order would be 1000, 20, 999.
  marker.setText("1");
  onResultHeaderClick(table, marker, kSizeColumn);
  EXPECT_THAT(columnTexts(table, kSizeColumn), ElementsAre("20", "999", "1000"));
  onResultHeaderClick(table, marker, kSizeColumn);
  EXPECT_THAT(columnTexts(table, kSizeColumn), ElementsAre("1000", "999", "20"));
}

TEST(HeaderClickTest, OnlyTheExactMarkerOneSortsAscending) {
  // Texts that merely begin with 1 count as different from "1". Each of these sorts descending and
  // leaves "1" behind.
  for (const char* text : {"11", "1 ", "2", "", "\xE6\x8E\x92"}) {
    MemoryResultTable table = tableOf(kSizeColumn, {"1", "2"});
    TextMarker marker;
    marker.setText(text);
    onResultHeaderClick(table, marker, kSizeColumn);
    EXPECT_THAT(columnTexts(table, kSizeColumn), ElementsAre("2", "1")) << text;
    EXPECT_EQ(marker.text(), "1");
  }
}

struct IgnoredClick {
  const char* what;
  std::int32_t rows;
  std::int32_t column;
};

TEST(HeaderClickTest, ClicksThatDoNotSortKeepTheMarker) {
  // The columns run from 0 to 7, so -1 and 8 are the nearest indexes outside on either side.
  const IgnoredClick cases[] = {
      {"empty table", 0, kNameColumn},
      {"path column", 2, kPathColumn},
      {"left of the first column", 2, -1},
      {"right of the last column", 2, 8},
  };
  for (const IgnoredClick& c : cases) {
    std::vector<Text> keys;
    // Two rows get "2" and "1", so an ascending sort would visibly swap them.
    for (std::int32_t row = 0; row < c.rows; ++row) keys.push_back(std::to_string(c.rows - row));
    CountingTable table;
    for (std::size_t row = 0; row < keys.size(); ++row) {
      table.appendRow();
      for (std::int32_t column = 0; column < 8; ++column) {
        table.setCellText(static_cast<std::int32_t>(row), column, keys[row]);
      }
    }
    TextMarker marker;
    onResultHeaderClick(table, marker, c.column);
    EXPECT_EQ(table.reorders, 0) << c.what;
    EXPECT_EQ(marker.text(), uiText(UiText::SortMarkerInitial)) << c.what;
    EXPECT_EQ(columnTexts(table, 0), keys) << c.what;
  }
}

TEST(HeaderClickTest, OneRowStaysAndTheMarkerFlipsEachTime) {
  MemoryResultTable table = tableOf(kNameColumn, {"only.txt"});
  TextMarker marker;
  // A click on a single row still counts as a sort, so the marker changes although nothing can
  // move.
  for (const char* expected : {"1", "2", "1"}) {
    onResultHeaderClick(table, marker, kNameColumn);
    EXPECT_EQ(marker.text(), expected);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.cellText(0, kNameColumn), "only.txt");
  }
}

// --- what a sort leaves in place ----------------------------------------------------------

TEST(SortResultColumnTest, SelectionStaysAtItsPositionWhileItsFileMoves) {
  MemoryResultTable table = tableOf(kNameColumn, {"a", "b", "c"});
  table.setSelection({0});
  sortResultColumn(table, kNameColumn, false, true);
  // Row 0 held "a" when it was selected. It now holds "c" and is still the selected row, while "a"
  // has gone to row 2 unselected.
  EXPECT_THAT(table.selectedRows(), ElementsAre(0));
  EXPECT_EQ(table.currentRow(), 0);
  EXPECT_EQ(table.cellText(0, kNameColumn), "c");
  EXPECT_EQ(table.cellText(2, kNameColumn), "a");
}

TEST(SortResultColumnTest, KeyedWritesFollowTheirRowThroughASort) {
  MemoryResultTable table;
  std::vector<RowKey> keys;
  for (const char* name : {"a", "b", "c"}) {
    const AppendedRow added = table.appendKeyedRow();
    table.setCellText(added.index, kNameColumn, name);
    keys.push_back(added.key);
  }
  sortResultColumn(table, kNameColumn, false, true);
  ASSERT_EQ(table.cellText(2, kNameColumn), "a");
  // The sort moved "a" from row 0 to row 2. A write by the index returned from the append would
  // now land on "c", whereas the key still finds "a".
  table.setKeyedCellText(keys[0], kMd5Column, "digest of a");
  EXPECT_EQ(table.cellText(2, kMd5Column), "digest of a");
  EXPECT_EQ(table.cellText(0, kMd5Column), "");

  table.clearRows();
  // A write by the key of a cleared row is dropped and does not bring the row back.
  table.setKeyedCellText(keys[1], kMd5Column, "too late");
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_EQ(table.appendRow(), 0);
  // The new row has index 0, the same as the row this key was made for, but the old key must not
  // reach it.
  table.setKeyedCellText(keys[0], kMd5Column, "still too late");
  EXPECT_EQ(table.cellText(0, kMd5Column), "");
}

}  // namespace
}  // namespace tessvar
