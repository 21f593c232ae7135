/*
 * Keeps up to three independent marks per row in one map entry and turns them into a background
 * colour and a verdict text. The marking methods create entries on demand; those that take a mark
 * away then sweep out entries left with nothing. Lookups go through find, which never inserts, so
 * drawing a row leaves the map as it was.
 */
#include "app/common/row_marks.h"

#include <array>

#include "base/ui_text.h"

namespace tessvar {
namespace {

constexpr RowShade kPastedMatchShade{0xC6, 0xEF, 0xC6};  // light green
constexpr RowShade kFailedShade{0xF8, 0xC4, 0xC4};       // light red
constexpr RowShade kNotCheckedShade{0xFC, 0xDF, 0xB4};   // light orange: missing, unreadable
// Light pastels that stay clear of the green, red and orange above.
constexpr std::array<RowShade, 5> kGroupShades = {{
    {0xD2, 0xE3, 0xFA},  // blue
    {0xFA, 0xF2, 0xC0},  // yellow
    {0xE6, 0xDA, 0xF7},  // lavender
    {0xCE, 0xF0, 0xF0},  // cyan
    {0xE4, 0xE4, 0xE4},  // grey
}};

}  // namespace

const Text& verdictText(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::Failed:
      return uiText(UiText::VerdictFailed);
    case CheckVerdict::Unreadable:
      return uiText(UiText::VerdictUnreadable);
    case CheckVerdict::Missing:
      return uiText(UiText::VerdictMissing);
    case CheckVerdict::Ok:
      // Ok shares the return behind the switch, which also serves a value outside the enum.
      break;
  }
  return uiText(UiText::VerdictOk);
}

RowShade identicalGroupShade(std::int32_t group) {
  const auto count = static_cast<std::int32_t>(kGroupShades.size());
  // The second modulo keeps the index in range for a negative group, since % keeps the sign: -1
  // gives 4, while 7 wraps to 2.
  return kGroupShades[static_cast<std::size_t>(((group % count) + count) % count)];
}

const RowMark* RowMarks::find(RowKey key) const {
  const auto found = marks_.find(key);
  return found == marks_.end() ? nullptr : &found->second;
}

std::optional<RowShade> RowMarks::background(RowKey key) const {
  const RowMark* mark = find(key);
  if (mark == nullptr) return std::nullopt;
  // An empty verdict compares unequal to each of these values, and Ok is not tested, so both fall
  // through to the pasted and group colours.
  if (mark->verdict == CheckVerdict::Failed) return kFailedShade;
  if (mark->verdict == CheckVerdict::Missing || mark->verdict == CheckVerdict::Unreadable) {
    return kNotCheckedShade;
  }
  if (mark->matchesPasted) return kPastedMatchShade;
  if (mark->identicalGroup >= 0) return identicalGroupShade(mark->identicalGroup);
  return std::nullopt;
}

Text RowMarks::verdictCell(RowKey key) const {
  const RowMark* mark = find(key);
  return mark != nullptr && mark->verdict ? verdictText(*mark->verdict) : Text();
}

void RowMarks::markPastedMatches(const std::vector<RowKey>& keys) {
  // Old matches are reset before the new ones are set, so an empty list just unmarks. Sweeping
  // comes last, so an entry that matches again is kept rather than erased and rebuilt.
  for (auto& [key, mark] : marks_) mark.matchesPasted = false;
  for (RowKey key : keys) marks_[key].matchesPasted = true;
  dropEmpty();
}

void RowMarks::markIdenticalGroups(const std::vector<std::vector<RowKey>>& groups) {
  for (auto& [key, mark] : marks_) mark.identicalGroup = -1;
  for (std::size_t group = 0; group < groups.size(); ++group) {
    // A key listed in two groups ends up in the later one.
    for (RowKey key : groups[group]) marks_[key].identicalGroup = static_cast<std::int32_t>(group);
  }
  dropEmpty();
}

void RowMarks::setVerdict(RowKey key, CheckVerdict verdict) {
  RowMark& mark = marks_[key];
  // Counted on the first verdict only; replacing one must not raise the count. The sweep spares
  // rows with a verdict, so the count stays right.
  if (!mark.verdict) ++verdicts_;
  mark.verdict = verdict;
}

void RowMarks::clear() {
  marks_.clear();
  verdicts_ = 0;
}

void RowMarks::dropEmpty() {
  std::erase_if(marks_, [](const auto& entry) {
    const RowMark& mark = entry.second;
    return !mark.matchesPasted && mark.identicalGroup < 0 && !mark.verdict;
  });
}

}  // namespace tessvar
