#include "app/common/sum_file_check.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/common/digest_columns.h"
#include "app/common/path_parts.h"
#include "base/code_page.h"
#include "base/new_file.h"
#include "base/text_convert.h"
#include "base/ui_text.h"
#include "formats/check_paths.h"
#include "reading/read_only_file.h"
#include "scan/file_facts.h"

namespace tessvar {
namespace {

// Far beyond any real list (a million lines of SHA-256 take about 100 MB); a bigger file is
// refused rather than read into memory whole.
constexpr std::int64_t kMaxSumFileBytes = std::int64_t{512} << 20;
constexpr std::size_t kReadChunk = 256 * 1024;

Failure failure(UiText id, std::initializer_list<std::string_view> values) {
  return {0, uiTextWith(id, values)};
}

// The whole of `sumFile`, or why it cannot be read.
Expected<std::string> readSumFile(const Text& sumFile) {
  ReadOnlyFile file(sumFile);
  if (!file.isOpen())
    return Unexpected{failure(UiText::SumFileCannotRead, {sumFile, file.openError()})};
  std::string bytes;
  std::string chunk(kReadChunk, '\0');
  for (;;) {
    const std::optional<std::size_t> got = file.read(chunk.data(), chunk.size());
    if (!got) {
      return Unexpected{failure(UiText::SumFileCannotRead, {sumFile, lastSystemErrorText()})};
    }
    if (*got == 0) return bytes;
    if (static_cast<std::int64_t>(bytes.size() + *got) > kMaxSumFileBytes) {
      return Unexpected{failure(UiText::SumFileTooLarge, {sumFile})};
    }
    bytes.append(chunk.data(), *got);
  }
}

// What is known of `path` before any scan: a file that is not there or cannot be opened is
// judged at once, with a row of its own, rather than scanned.
std::optional<CheckVerdict> verdictBeforeScan(const Text& path) {
  switch (skipReason(queryFileFacts(path))) {
    case SkipReason::None:
      break;
    case SkipReason::Vanished:
      return CheckVerdict::Missing;
    default:
      return CheckVerdict::Unreadable;
  }
  const ReadOnlyFile file(path, FileOpening::scannedFile);
  if (!file.isOpen()) return CheckVerdict::Unreadable;
  return std::nullopt;
}

const std::optional<std::string>& expectedDigest(const CheckEntry& entry, DigestKind kind) {
  switch (kind) {
    case DigestKind::md5:
      return entry.md5;
    case DigestKind::sha1:
      return entry.sha1;
    case DigestKind::sha256:
      break;
  }
  return entry.sha256;
}

// The verdict on a scanned row: a digest that differs is a failure even when another could not
// be read; an expected digest that the row lacks means the file could not be read whole.
CheckVerdict verdictOfRow(const CheckEntry& entry, const ResultTable& table, std::int32_t row) {
  bool lacking = false;
  for (DigestKind kind : kEveryDigestKind) {
    const std::optional<std::string>& expected = expectedDigest(entry, kind);
    if (!expected) continue;
    const Text cell = table.cellText(row, digestColumn(kind));
    if (cell.empty()) {
      lacking = true;
    } else if (!sameHexDigits(cell, *expected)) {
      return CheckVerdict::Failed;
    }
  }
  return lacking ? CheckVerdict::Unreadable : CheckVerdict::Ok;
}

// A row of its own for a listed file that the scan gave none: its name and path.
RowKey appendTargetRow(const SumCheckTarget& target, ResultTable& table) {
  const AppendedRow row = table.appendKeyedRow();
  if (row.index < 0) return kNoRowKey;
  const Text name = target.path.empty() ? target.entry.name : fileNameFromPath(target.path);
  table.setKeyedCellText(row.key, columnIndex(ResultColumn::Name), name);
  table.setKeyedCellText(row.key, columnIndex(ResultColumn::Path), target.path);
  return row.key;
}

void count(SumCheckSummary& summary, CheckVerdict verdict) {
  ++summary.total;
  switch (verdict) {
    case CheckVerdict::Ok:
      ++summary.ok;
      break;
    case CheckVerdict::Failed:
      ++summary.failed;
      break;
    case CheckVerdict::Missing:
      ++summary.missing;
      break;
    case CheckVerdict::Unreadable:
      ++summary.unreadable;
      break;
  }
}

// True when `bytes` are UTF-8 throughout: no byte that UTF-8 forbids, no overlong form, no
// surrogate, nothing past U+10FFFF.
bool isUtf8Throughout(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the byte after the lead
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (bytes.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return false;
    }
    at += length;
  }
  return true;
}

// Whether a sum file says it was written in UTF-8: a BOM, or lines that are UTF-8 throughout (a
// GBK list whose every name also reads as UTF-8 is rare).
bool sumTextIsUtf8(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || isUtf8Throughout(bytes);
}

// True when `name` is text of the system code page: it comes back the same from a round trip
// through UTF-8, as no byte sequence that the code page lacks does.
bool isCodePageText(const Text& name) { return utf8ToSystemText(systemTextToUtf8(name)) == name; }

// Whether `utf8Name`, the UTF-8 reading of a listed name when neither reading names a file, is
// the one to show. Only the coreutils layouts keep a name as the list's bytes (the others were
// put into the system code page when read); the reading must hold in the system code page
// without loss; and the list must be UTF-8 (`listIsUtf8`), or the name no text of the code page.
bool showsAsUtf8(const CheckEntry& entry, const Text& utf8Name, bool listIsUtf8) {
  if (entry.layout != CheckLayout::SumLine && entry.layout != CheckLayout::BsdTag) return false;
  if (systemTextToUtf8(utf8Name) != entry.name) return false;
  return listIsUtf8 || !isCodePageText(entry.name);
}

// Where the file of `entry` is looked for. md5sum and its kin on a UTF-8 system write names as
// UTF-8, which a program of another code page reads as other letters: when the name as it
// stands names no file that opens (its folder may be missing too), its UTF-8 reading is tried,
// and kept if that file is there. When neither reading names a file, the row shows the one the
// list meant (showsAsUtf8).
void findListedFile(SumCheckTarget& target, CheckEntry& entry, const Text& folder,
                    bool listIsUtf8) {
  target.path = checkedPath(entry, folder);
  target.early = verdictBeforeScan(target.path);
  if (!target.early || CodePage::system().isUtf8()) return;
#ifdef _WIN32
  constexpr const char* kUtf8 = "65001";
#else
  constexpr const char* kUtf8 = "UTF-8";
#endif
  std::optional<Text> converted = convertToSystemText(entry.name, kUtf8);
  if (!converted || *converted == entry.name) return;
  CheckEntry asUtf8 = entry;
  asUtf8.name = std::move(*converted);
  const Text path = checkedPath(asUtf8, folder);
  const std::optional<CheckVerdict> early = verdictBeforeScan(path);
  if (early == CheckVerdict::Missing) {
    // A name that is no text of the code page names no file, whatever its look said (an
    // invalid name); one that is may name a file that cannot be opened, which keeps it.
    const bool listedIsThere = target.early != CheckVerdict::Missing && isCodePageText(entry.name);
    if (listedIsThere || !showsAsUtf8(entry, asUtf8.name, listIsUtf8)) return;
  }
  target.path = path;
  target.early = early;
  entry.name = std::move(asUtf8.name);
}

std::int32_t failureRank(const RowMarks& marks, RowKey key) {
  const RowMark* mark = marks.find(key);
  if (mark == nullptr || !mark->verdict) return 4;
  return static_cast<std::int32_t>(*mark->verdict);
}

}  // namespace

TextList SumCheckPlan::pathsToScan() const {
  std::vector<Text> paths;
  for (const SumCheckTarget& target : targets) {
    if (!target.early) paths.push_back(target.path);
  }
  return TextList(std::move(paths));
}

Expected<SumCheckPlan> planSumFileCheck(const Text& sumFile, const SumCheckPlanProgress& progress) {
  CheckText parsed;
  bool listIsUtf8 = false;
  {
    Expected<std::string> bytes = readSumFile(sumFile);
    if (!bytes) return Unexpected{bytes.error()};
    listIsUtf8 = sumTextIsUtf8(*bytes);
    parsed = parseCheckText(*bytes);
    if (parsed.entries.empty()) {
      return Unexpected{
          failure(bytes->empty() ? UiText::SumFileEmpty : UiText::SumFileNoLines, {sumFile})};
    }
  }
  // The list's bytes are gone before its files are looked up; the entries move into the plan.
  SumCheckPlan plan;
  plan.sumFile = sumFile;
  plan.problems = std::move(parsed.problems);
  // Full paths in the rows, so that a sum file saved from them elsewhere still finds the files.
  const Text folder = folderOfPath(fullPathOf(sumFile));
  const auto listed = static_cast<std::int32_t>(parsed.entries.size());
  plan.targets.reserve(parsed.entries.size());
  for (CheckEntry& entry : parsed.entries) {
    constexpr std::size_t kTellEvery = 512;
    if (progress && plan.targets.size() % kTellEvery == 0 &&
        !progress(static_cast<std::int32_t>(plan.targets.size()), listed)) {
      return Unexpected{failure(UiText::SumCheckCancelled, {sumFile})};
    }
    SumCheckTarget target;
    findListedFile(target, entry, folder, listIsUtf8);
    if (!target.early) {
      for (DigestKind kind : kEveryDigestKind) {
        if (expectedDigest(entry, kind)) plan.kindsNeeded[static_cast<std::size_t>(kind)] = true;
      }
    }
    target.entry = std::move(entry);
    plan.targets.push_back(std::move(target));
  }
  parsed.entries = {};
  if (progress) progress(listed, listed);
  return plan;
}

SumCheckFinisher::SumCheckFinisher(std::shared_ptr<const SumCheckPlan> plan, RowKey firstKey,
                                   RowKey endKey)
    : plan_(std::move(plan)), firstKey_(firstKey), endKey_(endKey) {}

SumCheckFinisher::Next SumCheckFinisher::apartStep() {
  const std::vector<SumCheckTarget>& targets = plan_->targets;
  switch (phase_) {
    case Phase::Index:
      keyOf_.assign(targets.size(), kNoRowKey);
      verdictOf_.assign(targets.size(), std::nullopt);
      looked_.assign(targets.size(), false);
      nextOfPath_.assign(targets.size(), kNoTarget);
      waitingOfPath_.reserve(targets.size());
      // Chained from the last target back, so each path's chain runs in the list's order.
      for (std::size_t t = targets.size(); t-- > 0;) {
        verdictOf_[t] = targets[t].early;
        if (targets[t].early) continue;
        const auto [at, fresh] =
            waitingOfPath_.try_emplace(targets[t].path, static_cast<std::uint32_t>(t));
        if (!fresh) {
          nextOfPath_[t] = at->second;
          at->second = static_cast<std::uint32_t>(t);
        }
      }
      phase_ = Phase::Collect;
      return Next::GuiStep;
    case Phase::Sort:
      std::sort(scanned_.begin(), scanned_.end(),
                [](const ScannedRow& a, const ScannedRow& b) { return a.key < b.key; });
      // Collected again after a sort: the match goes on after the last row it took.
      matchAt_ = static_cast<std::size_t>(
          std::upper_bound(scanned_.begin(), scanned_.end(), matchedUpTo_,
                           [](RowKey key, const ScannedRow& row) { return key < row.key; }) -
          scanned_.begin());
      phase_ = Phase::Match;
      return Next::GuiStep;
    case Phase::Look:
      waitingOfPath_ = {};
      nextOfPath_ = {};
      scanned_ = {};
      // Gone or locked between the look and the scan, or no longer whole.
      for (std::size_t t = 0; t < targets.size(); ++t) {
        if (verdictOf_[t] && !looked_[t]) continue;
        verdictOf_[t] = skipReason(queryFileFacts(targets[t].path)) == SkipReason::Vanished
                            ? CheckVerdict::Missing
                            : CheckVerdict::Unreadable;
      }
      phase_ = Phase::Apply;
      return Next::GuiStep;
    case Phase::Done:
      return Next::Done;
    default:
      return Next::GuiStep;
  }
}

SumCheckFinisher::Next SumCheckFinisher::guiStep(
    ReservingResultTable& table, RowMarks& marks,
    const std::chrono::steady_clock::time_point* deadline) {
  // The clock is read once per many rows: each takes well under a microsecond.
  constexpr unsigned kRowsPerLook = 256;
  unsigned sinceLook = 0;
  const auto timeIsUp = [&] {
    if (deadline == nullptr || ++sinceLook < kRowsPerLook) return false;
    sinceLook = 0;
    return std::chrono::steady_clock::now() >= *deadline;
  };
  const std::vector<SumCheckTarget>& targets = plan_->targets;
  switch (phase_) {
    case Phase::Collect: {
      // In one go, whatever the budget: rows sorted between two parts of it would be missed or
      // taken twice, and a key per row is quick to take (a million rows in a few milliseconds).
      // Rows that other scans added after this one have keys from endKey on.
      const std::int32_t rows = table.rowCount();
      scanned_.clear();
      if (endKey_ != kNoRowKey) {
        scanned_.reserve(std::min(static_cast<std::size_t>(rows),
                                  static_cast<std::size_t>(endKey_ - firstKey_)));
      }
      for (std::int32_t row = 0; row < rows; ++row) {
        const RowKey key = table.rowKey(row);
        if (key != kNoRowKey && key >= firstKey_ && (endKey_ == kNoRowKey || key < endKey_)) {
          scanned_.push_back({key, row});
        }
      }
      phase_ = Phase::Sort;
      return Next::ApartStep;
    }
    case Phase::Match: {
      const int path = columnIndex(ResultColumn::Path);
      for (; matchAt_ < scanned_.size(); ++matchAt_) {
        if (timeIsUp()) return Next::GuiStep;
        const ScannedRow& scanned = scanned_[matchAt_];
        if (table.rowKey(scanned.row) != scanned.key) {
          // A sort moved the rows since they were collected: they are collected again.
          phase_ = Phase::Collect;
          return Next::GuiStep;
        }
        matchedUpTo_ = scanned.key;
        const auto waiting = waitingOfPath_.find(table.cellText(scanned.row, path));
        if (waiting == waitingOfPath_.end() || waiting->second == kNoTarget) continue;
        const std::uint32_t t = waiting->second;
        waiting->second = nextOfPath_[t];
        keyOf_[t] = scanned.key;
        const CheckVerdict verdict = verdictOfRow(targets[t].entry, table, scanned.row);
        verdictOf_[t] = verdict;
        looked_[t] = verdict == CheckVerdict::Unreadable;
      }
      phase_ = Phase::Look;
      return Next::ApartStep;
    }
    case Phase::Apply:
      if (applyAt_ == 0) marks.reserve(targets.size());
      for (; applyAt_ < targets.size(); ++applyAt_) {
        if (timeIsUp()) return Next::GuiStep;
        RowKey key = keyOf_[applyAt_];
        if (key == kNoRowKey) key = appendTargetRow(targets[applyAt_], table);
        if (key != kNoRowKey) marks.setVerdict(key, *verdictOf_[applyAt_]);
        count(summary_, *verdictOf_[applyAt_]);
      }
      keyOf_ = {};
      verdictOf_ = {};
      looked_ = {};
      phase_ = Phase::Done;
      return Next::Done;
    case Phase::Done:
      return Next::Done;
    default:
      return Next::ApartStep;
  }
}

SumCheckSummary finishSumFileCheck(const SumCheckPlan& plan, RowKey firstKey,
                                   ReservingResultTable& table, RowMarks& marks, RowKey endKey) {
  // The plan is borrowed for the call only.
  SumCheckFinisher finisher(std::shared_ptr<const SumCheckPlan>(&plan, [](const SumCheckPlan*) {}),
                            firstKey, endKey);
  SumCheckFinisher::Next next = finisher.apartStep();
  while (next != SumCheckFinisher::Next::Done) {
    next = next == SumCheckFinisher::Next::ApartStep ? finisher.apartStep()
                                                     : finisher.guiStep(table, marks, nullptr);
  }
  return finisher.summary();
}

Text sumCheckSummaryText(const SumCheckSummary& summary) {
  return uiTextWith(
      UiText::SumCheckSummary,
      {std::to_string(summary.total), std::to_string(summary.ok), std::to_string(summary.failed),
       std::to_string(summary.missing), std::to_string(summary.unreadable)});
}

std::vector<std::int32_t> failuresFirstOrder(const ReservingResultTable& table,
                                             const RowMarks& marks) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(table.rowCount()));
  std::vector<std::int32_t> rank(order.size(), 4);
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    order[static_cast<std::size_t>(row)] = row;
    rank[static_cast<std::size_t>(row)] = failureRank(marks, table.rowKey(row));
  }
  std::stable_sort(order.begin(), order.end(), [&rank](std::int32_t a, std::int32_t b) {
    return rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)];
  });
  return order;
}

}  // namespace tessvar
