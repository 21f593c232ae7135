#pragma once
// What the window marks on its rows beyond the cells: a row that matches a pasted digest, the
// group of identical files a row belongs to, a sum file's verdict. Kept by row key, so marks
// follow their rows through sorts; cleared with the list.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "results/result_table.h"

namespace tessvar {

// A sum file's verdict on one listed file, in the order "failures first" sorts them.
enum class CheckVerdict : std::uint8_t { Failed, Unreadable, Missing, Ok };

// The verdict's word in the list: 不一致, 无法读取, 缺失, 一致. Any thread.
const Text& verdictText(CheckVerdict verdict);

// A background colour, 8 bits per channel.
struct RowShade {
  std::uint8_t red = 255;
  std::uint8_t green = 255;
  std::uint8_t blue = 255;
  bool operator==(const RowShade&) const = default;
};

// One row's marks.
struct RowMark {
  bool matchesPasted = false;
  std::int32_t identicalGroup = -1;  // 0-based group number; -1: in no group
  std::optional<CheckVerdict> verdict;
};

// The marks of a window's rows. GUI thread.
class RowMarks {
 public:
  // The row's marks, or nothing for a row without any.
  const RowMark* find(RowKey key) const;
  // The background the row is drawn on, or nothing for the list's own. A verdict other than
  // 一致 wins over a pasted match, which wins over a group band; the same colours in both
  // programs.
  std::optional<RowShade> background(RowKey key) const;
  // The row's verdict text; empty without a verdict.
  Text verdictCell(RowKey key) const;
  // True once any row has a verdict: the list then shows its verdict column.
  bool hasVerdicts() const { return verdicts_ > 0; }

  // Marks `keys` as matching the pasted digest, after unmarking every earlier match.
  void markPastedMatches(const std::vector<RowKey>& keys);
  // Puts each key list into a group of its own (0, 1, ...), after clearing every earlier group.
  void markIdenticalGroups(const std::vector<std::vector<RowKey>>& groups);
  // Gives the row its verdict.
  void setVerdict(RowKey key, CheckVerdict verdict);
  // Room for `count` more marked rows at once, so that a million verdicts given in short steps
  // never wait for the map to grow in one of them.
  void reserve(std::size_t count) { marks_.reserve(marks_.size() + count); }
  // Forgets every mark (the list was cleared).
  void clear();

 private:
  // Forgets the rows left without any mark, so that the map holds only marked rows.
  void dropEmpty();

  std::unordered_map<RowKey, RowMark> marks_;
  std::size_t verdicts_ = 0;
};

// The band colour of identical-file group `group`: a few light colours taken in turn. Any
// thread.
RowShade identicalGroupShade(std::int32_t group);

}  // namespace tessvar
