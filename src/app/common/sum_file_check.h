#pragma once
// Verifying a sum file in the window: the files it lists are looked up, the ones that can be
// read are scanned into the list as usual, and each listed file then gets its verdict.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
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

// Told how many of the listed files have been looked up so far, out of how many; false stops
// the plan. Called on the planning thread.
using SumCheckPlanProgress = std::function<bool(std::int32_t looked, std::int32_t listed)>;

// Reads `sumFile` (any layout the check parser reads, UTF-8 or GBK) and looks up every file it
// lists, telling `progress` (may be empty) every few hundred files. A file that cannot be read,
// or lists no file, is a Failure with words to show; so is a plan that `progress` stopped. Any
// thread: it looks at the file system, and a list of a million files takes seconds, so the
// window plans on a thread of its own.
Expected<SumCheckPlan> planSumFileCheck(const Text& sumFile,
                                        const SumCheckPlanProgress& progress = {});

// The tally of a finished check.
struct SumCheckSummary {
  std::int32_t total = 0;
  std::int32_t ok = 0;
  std::int32_t failed = 0;
  std::int32_t missing = 0;
  std::int32_t unreadable = 0;
};

// Gives every target its verdict once the scan of plan.pathsToScan() has ended: the rows the
// scan added (their keys from `firstKey` on, below `endKey`) are matched to the targets by path,
// in key order, so a file listed twice takes its rows in turn; a target with an early verdict,
// or whose file got no row, gets a row of its own (name and path) so that every listed file
// shows. A file without a row or without an expected digest is 缺失 when it is gone by now,
// else 无法读取. Marks the verdicts in `marks`.
//
// The work comes in steps, so that a list of a million files never holds the GUI thread long:
// guiStep reads and writes the table for at most a time budget and says what comes next;
// apartStep does the work that needs no table (indexing, sorting, looking at files). One
// thread at a time drives the steps apart; guiStep runs on the GUI thread.
class SumCheckFinisher {
 public:
  enum class Next {
    GuiStep,    // guiStep again: its budget ran out, or the rows moved under it
    ApartStep,  // apartStep, then guiStep
    Done,       // summary() holds the tally
  };

  SumCheckFinisher(std::shared_ptr<const SumCheckPlan> plan, RowKey firstKey,
                   RowKey endKey = kNoRowKey);

  // Starts with apartStep. Any thread.
  Next apartStep();
  // `deadline` null: no budget. GUI thread.
  Next guiStep(ReservingResultTable& table, RowMarks& marks,
               const std::chrono::steady_clock::time_point* deadline);

  // The targets given their verdict so far, and how many there are. Any thread, between steps.
  std::size_t judged() const { return applyAt_; }
  std::size_t targetCount() const { return plan_->targets.size(); }
  const SumCheckSummary& summary() const { return summary_; }

 private:
  enum class Phase { Index, Collect, Sort, Match, Look, Apply, Done };
  struct ScannedRow {
    RowKey key;
    std::int32_t row;
  };
  static constexpr std::uint32_t kNoTarget = 0xFFFFFFFFu;

  std::shared_ptr<const SumCheckPlan> plan_;
  RowKey firstKey_;
  RowKey endKey_;
  Phase phase_ = Phase::Index;
  // The targets still waiting for a row, per path: the first one's index, the rest chained.
  std::unordered_map<std::string_view, std::uint32_t> waitingOfPath_;
  std::vector<std::uint32_t> nextOfPath_;
  std::vector<ScannedRow> scanned_;  // the scan's rows, in key order once sorted
  std::size_t matchAt_ = 0;
  RowKey matchedUpTo_ = kNoRowKey;  // the key of the last row matched
  std::vector<RowKey> keyOf_;       // per target: its row, or kNoRowKey
  std::vector<std::optional<CheckVerdict>> verdictOf_;
  std::vector<bool> looked_;  // per target: its verdict waits for a look at the file
  std::size_t applyAt_ = 0;
  SumCheckSummary summary_;
};

// The whole of a SumCheckFinisher's work at once, on the GUI thread; `endKey` kNoRowKey takes
// every row from `firstKey` on.
SumCheckSummary finishSumFileCheck(const SumCheckPlan& plan, RowKey firstKey,
                                   ReservingResultTable& table, RowMarks& marks,
                                   RowKey endKey = kNoRowKey);

// "共N个：一致A，不一致B，缺失C，无法读取D". Any thread.
Text sumCheckSummaryText(const SumCheckSummary& summary);

// The order that puts rows with a failing verdict first (不一致, 无法读取, 缺失, then 一致,
// then rows without a verdict), keeping the present order within each; for reorderRows. GUI
// thread.
std::vector<std::int32_t> failuresFirstOrder(const ReservingResultTable& table,
                                             const RowMarks& marks);

}  // namespace tessvar
