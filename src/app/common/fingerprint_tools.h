#pragma once
// The commands that put the fingerprints to use, once for both desktop programs: compare with
// a pasted digest, mark identical files and select the duplicates, verify a sum file, save one.
// Each shell fills FingerprintShell with its platform steps.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "app/common/clipboard.h"
#include "app/common/gui_request_queue.h"
#include "app/common/row_marks.h"
#include "app/common/row_reservations.h"
#include "app/common/scan_launcher.h"
#include "app/common/sum_file_check.h"
#include "app/common/window_commands.h"
#include "base/message_box.h"
#include "base/text.h"
#include "base/text_list.h"
#include "digest/digest_kind.h"

namespace tessvar {

// A sum file to write, as the save dialog chose it.
struct SumFileChoice {
  Text path;
  DigestKind kind = DigestKind::md5;
};

// The platform steps of the fingerprint commands. GUI thread.
class FingerprintShell {
 public:
  virtual ~FingerprintShell() = default;
  // Selects exactly `rows` (and makes the first one current and visible).
  virtual void selectRows(const std::vector<std::int32_t>& rows) = 0;
  // The marks changed: the list redraws its rows' backgrounds, and shows the verdict column
  // while marks.hasVerdicts().
  virtual void marksChanged() = 0;
  // Part 0 of the status bar.
  virtual void showStatus(const Text& text) = 0;
  // The text of the "校验值：" field, and a new text for it.
  virtual Text pastedHashField() const = 0;
  virtual void setPastedHashField(const Text& text) = 0;
  // Turns the check box of `kind` on, so that a sum file's digests are computed.
  virtual void turnDigestOn(DigestKind kind) = 0;
  // The open dialog for a sum file; nothing when cancelled.
  virtual std::optional<Text> chooseSumFileToOpen() = 0;
  // The save dialog offering the layouts of `kinds`; nothing when cancelled.
  virtual std::optional<SumFileChoice> chooseSumFileToSave(
      const std::vector<DigestKind>& kinds) = 0;
  // Starts a scan of `paths` with `hooks` (queued behind a running one), as a drop does, but
  // for the hooks' own rule at a file that cannot be opened.
  virtual void startScan(TextList paths, ScanHooks hooks) = 0;
};

// The commands and their state (the marks, the checks under way). A sum file is planned on a
// thread of its own, one at a time, and its verdicts are matched there too, the table read and
// written through `queue` in short steps, so a list of a million files leaves the window
// responsive. The queue outlives the tools and every thread they start. GUI thread.
class FingerprintTools {
 public:
  FingerprintTools(GuiRequestQueue& queue, ReservingResultTable& table, Clipboard& clipboard,
                   MessageBoxes& boxes, FingerprintShell& shell);
  ~FingerprintTools();

  // Runs one of the fingerprint commands; any other command does nothing.
  void run(WindowCommand command);
  // Compares the text of the "校验值：" field with the list (its Enter key, or a paste).
  void comparePastedField();
  // Verifies `sumFile` (`tessvar --check FILE`, or the menu's choice): planned apart, then
  // scanned behind the scans asked for before, then judged. Checks asked for while one is
  // planned wait their turn, so their scans keep the order they were asked in.
  void verifySumFile(const Text& sumFile);
  // The list was cleared: every mark goes with it, and every check under way ends unjudged.
  void listCleared();
  // True while no check is planned, scanned or judged.
  bool idle() const { return checksUnderWay_ == 0; }
  // The user asked for failures first (a click on the verdict column's header).
  void sortFailuresFirst();

  const RowMarks& marks() const { return marks_; }

 private:
  struct PendingCheck;

  // Plans the first of planning_ on a thread of its own.
  void planNext();
  void planned(const std::shared_ptr<PendingCheck>& check);
  void startCheckScan(const std::shared_ptr<PendingCheck>& check);
  // Matches the scan's rows to the check's targets, apart and in steps; then reports.
  void judge(const std::shared_ptr<PendingCheck>& check);
  // False, with the status said, when the list was cleared since `check` was asked for.
  bool stillWanted(const PendingCheck& check);
  void checkEnded() { --checksUnderWay_; }

  void compareClipboard();
  void compareWith(const Text& text);
  void markIdentical(bool selectDuplicates);
  void report(const PendingCheck& check, const SumCheckSummary& summary);
  void saveSumFile();
  // The status bar and a box tell the same text.
  void tell(const Text& text, BoxIcon icon = BoxIcon::Information);

  GuiRequestQueue& queue_;
  ReservingResultTable& table_;
  Clipboard& clipboard_;
  MessageBoxes& boxes_;
  FingerprintShell& shell_;
  RowMarks marks_;
  // Counts the clears of the list: a check whose scan ends after one has no rows to judge.
  std::uint64_t listClears_ = 0;
  // The checks waiting to be planned; the first one is being planned.
  std::deque<std::shared_ptr<PendingCheck>> planning_;
  std::int32_t checksUnderWay_ = 0;
  // Held only here; a scan's hooks hold a weak share, so hooks that outlive the tools do
  // nothing.
  std::shared_ptr<FingerprintTools*> self_;
};

}  // namespace tessvar
