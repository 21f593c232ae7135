// Identical files found by their shown digests, and the marks a window keeps on its rows.

#include "app/common/identical_files.h"

#include <gtest/gtest.h>

#include <string>

#include "app/common/row_marks.h"
#include "base/text_convert.h"
#include "reserving_memory_table.h"

namespace tessvar {
namespace {

using Groups = std::vector<std::vector<std::int32_t>>;

// Upper case here, so that lower() below gives a second spelling of the same digest.
const std::string kMd5A = "0CC175B9C0F1B6A831C399E269772661";
const std::string kSha1A = "86F7E437FAA5A7FCE15D1DDCB9EAEAEA377667B8";
const std::string kMd5B = "92EB5FFEE6AE2FEC3AD71C777531578F";

// An empty string stands for a digest the row doesn't show, so {} is a row without any.
struct Row {
  std::string md5, sha1, sha256;
};

// Expects an empty table: only then does a row's position in `rows` equal its table index, which
// the expected groups are written in.
void fill(testing::ReservingMemoryTable& table, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    const RowKey key = table.appendKeyedRow().key;
    table.setKeyedCellText(key, columnIndex(ResultColumn::Md5), row.md5);
    table.setKeyedCellText(key, columnIndex(ResultColumn::Sha1), row.sha1);
    table.setKeyedCellText(key, columnIndex(ResultColumn::Sha256), row.sha256);
  }
}

// The cast to unsigned char matters because std::tolower is undefined for negative values other
// than EOF.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Each case carries its rows through grouping, the duplicates and the status text.
TEST(IdenticalFilesTest, GroupsRowsWhoseShownDigestsAreAllEqual) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    Groups groups;
    std::vector<std::int32_t> duplicates;
    std::string status;
  };
  // In the two-group case rows 0, 2 and 5 share one MD5 and rows 1 and 4 another, with row 3 left
  // out for having no digest. Dropping the first row of each group leaves 2, 4 and 5, in ascending
  // order across groups, while the status counts all five files.
  const Case cases[] = {
      {"no rows", {}, {}, {}, "没有内容相同的文件"},
      {"rows without digests never group", {{}, {}, {}}, {}, {}, "没有内容相同的文件"},
      {"either case, in two groups in the order of their first rows",
       {{kMd5B, "", ""},
        {kMd5A, kSha1A, ""},
        {lower(kMd5B), "", ""},
        {},
        {lower(kMd5A), kSha1A, ""},
        {kMd5B, "", ""}},
       {{0, 2, 5}, {1, 4}},
       {2, 4, 5},
       "找到2组相同的文件，共5个"},
      {"a row showing fewer digests is not called the same",
       {{kMd5A, kSha1A, ""}, {kMd5A, "", ""}},
       {},
       {},
       "没有内容相同的文件"},
      {"equal MD5, different SHA1",
       {{kMd5A, kSha1A, ""}, {kMd5A, lower(kSha1A).replace(0, 1, "9"), ""}},
       {},
       {},
       "没有内容相同的文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for every case keeps row indices starting at 0.
    testing::ReservingMemoryTable table;
    fill(table, c.rows);
    const Groups groups = identicalRowGroups(table);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(duplicateRows(groups), c.duplicates);
    EXPECT_EQ(identicalFilesStatus(groups), utf8ToSystemText(c.status));
  }
}

// Row 2 has a group and a pasted match, row 3 a group and a failure, row 4 a match and an Ok
// verdict; the overlaps show which mark wins.
TEST(RowMarksTest, BackgroundFollowsTheStrongestMarkAndMarksAreReplacedWhole) {
  RowMarks marks;
  marks.markIdenticalGroups({{1, 2}, {3}});
  marks.markPastedMatches({2, 4});
  marks.setVerdict(3, CheckVerdict::Failed);
  marks.setVerdict(4, CheckVerdict::Ok);
  marks.setVerdict(5, CheckVerdict::Missing);
  marks.setVerdict(6, CheckVerdict::Unreadable);

  // The colour is taken from the marks themselves, so the test fixes how colours relate and not
  // their values.
  const auto green = marks.background(2);
  ASSERT_TRUE(green.has_value());
  EXPECT_EQ(marks.background(1), identicalGroupShade(0));
  EXPECT_NE(identicalGroupShade(0), identicalGroupShade(1));
  EXPECT_NE(*green, identicalGroupShade(0));
  EXPECT_EQ(marks.background(4), green) << "一致 adds no colour of its own";
  const auto red = marks.background(3);
  ASSERT_TRUE(red.has_value());
  EXPECT_NE(*red, identicalGroupShade(1)) << "a failure wins over a group band";
  // Missing and unreadable files share one colour, distinct from that of a failed check.
  EXPECT_EQ(marks.background(5), marks.background(6));
  EXPECT_NE(marks.background(5), red);
  EXPECT_EQ(marks.background(99), std::nullopt);

  EXPECT_EQ(marks.verdictCell(3), utf8ToSystemText("不一致"));
  EXPECT_EQ(marks.verdictCell(4), utf8ToSystemText("一致"));
  EXPECT_EQ(marks.verdictCell(5), utf8ToSystemText("缺失"));
  EXPECT_EQ(marks.verdictCell(6), utf8ToSystemText("无法读取"));
  // Row 1 is marked, but only by its group, so its verdict text stays empty.
  EXPECT_EQ(marks.verdictCell(1), "");
  EXPECT_TRUE(marks.hasVerdicts());

  // A new answer replaces the old one; the other marks stay.
  marks.markPastedMatches({1});
  // Row 2 falls back to its group's shade once the match has moved to row 1.
  EXPECT_EQ(marks.background(2), identicalGroupShade(0));
  EXPECT_EQ(marks.background(1), green);
  marks.markIdenticalGroups({});
  EXPECT_EQ(marks.background(2), std::nullopt);
  // With its last mark gone, the row has no entry left at all.
  EXPECT_EQ(marks.find(2), nullptr);

  // Row 1 still has its match and row 3 its verdict here, so clearing has both kinds to remove.
  marks.clear();
  EXPECT_FALSE(marks.hasVerdicts());
  EXPECT_EQ(marks.background(1), std::nullopt);
  EXPECT_EQ(marks.verdictCell(3), "");
}

// Neighbouring groups must differ for their bands to be told apart; colours may come back further
// on.
TEST(RowMarksTest, GroupColoursTakeTurnsWithoutRepeatingNeighbours) {
  for (std::int32_t group = 0; group < 20; ++group) {
    EXPECT_NE(identicalGroupShade(group), identicalGroupShade(group + 1));
    EXPECT_NE(identicalGroupShade(group), RowShade{}) << "never the list's own white";
  }
}

}  // namespace
}  // namespace tessvar
