#pragma once
// Verifying a sum file in the window: the files it lists are looked up, the ones that can be
// read are scanned into the list as usual, and each listed file then gets its verdict.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/common/row_marks.h"
#include "app/common/row_reservations.h"
#include "base/expected.h"
#include "base/text.h"
#include "base/text_list.h"
#include "digest/digest_kind.h"
#include "formats/check_file.h"
#include "results/result_table.h"

namespace tessvar {

// One file the sum file lists.
struct SumCheckTarget {
  CheckEntry entry;  // the expected digests, as the parser read them
  Text path;         // where the file is looked for (relative names against the sum file's folder)
  // Known before any scan: the file is not there, or cannot be opened for reading.
  std::optional<CheckVerdict> early;
};

// What a sum file asks to verify.
struct SumCheckPlan {
  Text sumFile;
  std::vector<SumCheckTarget> targets;     // in the order of the file
  std::vector<CheckLineProblem> problems;  // lines that could not be read
  // The digests some entry expects: the scan must compute each of them.
  std::array<bool, kDigestKindCount> kindsNeeded{};
  // The paths to scan: the targets without an early verdict, in order.
  TextList pathsToScan() const;
};

// Reads `sumFile` (any layout the check parser reads, UTF-8 or GBK) and looks up every file it
// lists. A file that cannot be read, or lists no file, is a Failure with words to show. GUI
// thread (it looks at the file system; a sum file of many thousand lines takes a moment).
Expected<SumCheckPlan> planSumFileCheck(const Text& sumFile);

// The tally of a finished check.
struct SumCheckSummary {
  std::int32_t total = 0;
  std::int32_t ok = 0;
  std::int32_t failed = 0;
  std::int32_t missing = 0;
  std::int32_t unreadable = 0;
};

// Gives every target its verdict once the scan of plan.pathsToScan() has ended: the rows the
// scan added (their keys from `firstKey` on) are matched to the targets by path; a target
// with an early verdict, or whose file got no row or no digest, gets a row of its own
// (name and path) so that every listed file shows. Marks the verdicts in `marks`. GUI thread.
SumCheckSummary finishSumFileCheck(const SumCheckPlan& plan, RowKey firstKey,
                                   ReservingResultTable& table, RowMarks& marks);

// "共N个：一致A，不一致B，缺失C，无法读取D". Any thread.
Text sumCheckSummaryText(const SumCheckSummary& summary);

// The order that puts rows with a failing verdict first (不一致, 无法读取, 缺失, then 一致,
// then rows without a verdict), keeping the present order within each; for reorderRows. GUI
// thread.
std::vector<std::int32_t> failuresFirstOrder(const ReservingResultTable& table,
                                             const RowMarks& marks);

}  // namespace tessvar
