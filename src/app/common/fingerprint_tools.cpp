#include "app/common/fingerprint_tools.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "app/common/identical_files.h"
#include "app/common/path_parts.h"
#include "app/common/published_hash.h"
#include "app/common/sum_file_check.h"
#include "app/common/sum_file_writer.h"
#include "base/code_page.h"
#include "base/ui_text.h"

namespace tessvar {
namespace {

// Longer pasted texts are not copied into the one-line field whole: it shows the digest found
// in them, or their start.
constexpr std::size_t kFieldBytes = 256;

// `text` on one line: line ends and tabs as spaces, without blanks around it.
Text oneLine(const Text& text) {
  Text line = text;
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == Text::npos) return Text();
  return line.substr(first, line.find_last_not_of(' ') + 1 - first);
}

// The start of `text`, at most `bytes` long, ending at a character boundary.
Text startOf(const Text& text, std::size_t bytes) {
  const CodePage& codePage = CodePage::system();
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + codePage.charLength(text, end);
    if (next > bytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::vector<RowKey> keysOf(const ReservingResultTable& table,
                           const std::vector<std::int32_t>& rows) {
  std::vector<RowKey> keys;
  keys.reserve(rows.size());
  for (std::int32_t row : rows) keys.push_back(table.rowKey(row));
  return keys;
}

}  // namespace

// One verification, from its planning to its verdicts. Its planning thread writes the plan and
// its failure before it hands the check back through the queue; the GUI thread reads them after.
struct FingerprintTools::PendingCheck {
  Text sumFile;
  std::uint64_t listClears = 0;
  // Set on the GUI thread when the list is cleared or the tools go: the planning stops early.
  std::atomic<bool> stop{false};
  std::shared_ptr<const SumCheckPlan> plan;
  std::optional<Failure> planFailure;
  // The plan's paths to scan, made on the planning thread, and its lines that could not be read.
  TextList pathsToScan;
  std::size_t badLines = 0;
  // The keys of the rows its scan added: from firstKey on, below endKey.
  RowKey firstKey = kNoRowKey;
  RowKey endKey = kNoRowKey;
};

namespace {

// Progress texts of a long check, at most this often.
constexpr std::chrono::milliseconds kTellEvery{200};
// How long one step of judging holds the GUI thread: the request queue's own budget.
constexpr std::chrono::milliseconds kJudgeStep = GuiRequestQueue::kRunBudget;

}  // namespace

FingerprintTools::FingerprintTools(GuiRequestQueue& queue, ReservingResultTable& table,
                                   Clipboard& clipboard, MessageBoxes& boxes,
                                   FingerprintShell& shell)
    : queue_(queue),
      table_(table),
      clipboard_(clipboard),
      boxes_(boxes),
      shell_(shell),
      self_(std::make_shared<FingerprintTools*>(this)) {}

FingerprintTools::~FingerprintTools() {
  for (const std::shared_ptr<PendingCheck>& check : planning_) check->stop = true;
}

void FingerprintTools::run(WindowCommand command) {
  switch (command) {
    case WindowCommand::ComparePasted:
      compareClipboard();
      break;
    case WindowCommand::MarkIdentical:
      markIdentical(false);
      break;
    case WindowCommand::SelectDuplicates:
      markIdentical(true);
      break;
    case WindowCommand::VerifySumFile:
      if (const std::optional<Text> sumFile = shell_.chooseSumFileToOpen()) {
        verifySumFile(*sumFile);
      }
      break;
    case WindowCommand::SaveSumFile:
      saveSumFile();
      break;
    default:
      break;
  }
}

void FingerprintTools::comparePastedField() { compareWith(shell_.pastedHashField()); }

void FingerprintTools::compareClipboard() {
  const std::optional<Text> text = clipboard_.text();
  if (!text) {
    tell(uiText(UiText::ClipboardHasNoText));
    return;
  }
  Text field = oneLine(*text);
  if (field.size() > kFieldBytes) {
    const PastedHash pasted = readPastedHash(*text);
    field = pasted.digest ? pasted.digest->hex() : startOf(field, kFieldBytes);
  }
  shell_.setPastedHashField(field);
  compareWith(*text);
}

void FingerprintTools::compareWith(const Text& text) {
  const PastedHash pasted = readPastedHash(text);
  const HashMatches matches =
      pasted.digest ? findRowsWithDigest(table_, *pasted.digest) : HashMatches{};
  const Text status = pastedHashStatus(pasted, matches, table_);
  // An earlier answer's marks would now mislead, whatever this answer is.
  marks_.markPastedMatches(keysOf(table_, matches.rows));
  shell_.marksChanged();
  if (matches.rows.empty()) {
    tell(status);
    return;
  }
  shell_.selectRows(matches.rows);
  shell_.showStatus(status);
}

void FingerprintTools::markIdentical(bool selectDuplicates) {
  const std::vector<std::vector<std::int32_t>> groups = identicalRowGroups(table_);
  std::vector<std::vector<RowKey>> keyGroups;
  keyGroups.reserve(groups.size());
  for (const std::vector<std::int32_t>& group : groups) keyGroups.push_back(keysOf(table_, group));
  marks_.markIdenticalGroups(keyGroups);
  shell_.marksChanged();
  if (!selectDuplicates || groups.empty()) {
    shell_.showStatus(identicalFilesStatus(groups));
    return;
  }
  const std::vector<std::int32_t> duplicates = duplicateRows(groups);
  shell_.selectRows(duplicates);
  shell_.showStatus(uiTextWith(UiText::DuplicatesSelected, {std::to_string(duplicates.size())}));
}

void FingerprintTools::verifySumFile(const Text& sumFile) {
  auto check = std::make_shared<PendingCheck>();
  check->sumFile = sumFile;
  check->listClears = listClears_;
  ++checksUnderWay_;
  planning_.push_back(std::move(check));
  if (planning_.size() == 1) planNext();
}

void FingerprintTools::planNext() {
  const std::shared_ptr<PendingCheck> check = planning_.front();
  shell_.showStatus(uiTextWith(UiText::SumCheckReading, {check->sumFile}));
  const std::weak_ptr<FingerprintTools*> self = self_;
  const auto work = [check, self, &queue = queue_] {
    auto lastTold = std::chrono::steady_clock::now();
    const auto progress = [&](std::int32_t looked, std::int32_t listed) {
      if (check->stop) return false;
      const auto now = std::chrono::steady_clock::now();
      if (now - lastTold < kTellEvery) return true;
      lastTold = now;
      Text text = uiTextWith(UiText::SumCheckLooking,
                             {check->sumFile, std::to_string(looked), std::to_string(listed)});
      queue.postAndWake([self, check, text = std::move(text)] {
        const std::shared_ptr<FingerprintTools*> tools = self.lock();
        if (tools && !check->stop) (*tools)->shell_.showStatus(text);
      });
      return true;
    };
    Expected<SumCheckPlan> plan = planSumFileCheck(check->sumFile, progress);
    if (plan) {
      check->pathsToScan = plan->pathsToScan();
      check->badLines = plan->problems.size();
      check->plan = std::make_shared<const SumCheckPlan>(std::move(plan.value()));
    } else {
      check->planFailure = plan.error();
    }
    queue.postAndWake([self, check] {
      if (const std::shared_ptr<FingerprintTools*> tools = self.lock()) (*tools)->planned(check);
    });
  };
  try {
    std::thread(work).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the window waits for this one plan.
    work();
  }
}

void FingerprintTools::planned(const std::shared_ptr<PendingCheck>& check) {
  planning_.pop_front();
  if (!stillWanted(*check)) {
    checkEnded();
  } else if (check->planFailure) {
    tell(check->planFailure->reason, BoxIcon::Error);
    checkEnded();
  } else {
    startCheckScan(check);
  }
  if (!planning_.empty()) planNext();
}

bool FingerprintTools::stillWanted(const PendingCheck& check) {
  if (check.listClears == listClears_) return true;
  shell_.showStatus(uiTextWith(UiText::SumCheckCancelled, {check.sumFile}));
  return false;
}

void FingerprintTools::startCheckScan(const std::shared_ptr<PendingCheck>& check) {
  for (DigestKind kind : kEveryDigestKind) {
    if (check->plan->kindsNeeded[static_cast<std::size_t>(kind)]) shell_.turnDigestOn(kind);
  }
  shell_.showStatus(uiTextWith(UiText::SumCheckRunning, {check->sumFile}));
  TextList paths = std::move(check->pathsToScan);
  if (paths.count() == 0) {
    check->firstKey = check->endKey = table_.nextRowKey();
    judge(check);
    return;
  }
  const std::weak_ptr<FingerprintTools*> self = self_;
  ScanHooks hooks;
  // Scans queued before this one add their rows first, and scans queued after it add theirs
  // once its own end: this scan's rows are the keys in between.
  hooks.started = [self, check] {
    if (const auto tools = self.lock()) check->firstKey = (*tools)->table_.nextRowKey();
  };
  hooks.finished = [self, check] {
    if (const auto tools = self.lock()) {
      check->endKey = (*tools)->table_.nextRowKey();
      (*tools)->judge(check);
    }
  };
  // A file that became unopenable after the plan looked at it is one verdict, not the end of
  // the check: the scan goes on, and that file's row without digests is judged 无法读取.
  hooks.openFailure = OpenFailure::ReportAndGoOn;
  shell_.startScan(std::move(paths), std::move(hooks));
}

void FingerprintTools::judge(const std::shared_ptr<PendingCheck>& check) {
  if (!stillWanted(*check)) {
    checkEnded();
    return;
  }
  const std::weak_ptr<FingerprintTools*> self = self_;
  const auto work = [check, self, &queue = queue_] {
    SumCheckFinisher finisher(check->plan, check->firstKey, check->endKey);
    SumCheckFinisher::Next next = finisher.apartStep();
    auto lastTold = std::chrono::steady_clock::now();
    while (next != SumCheckFinisher::Next::Done) {
      if (next == SumCheckFinisher::Next::ApartStep) {
        next = finisher.apartStep();
        continue;
      }
      bool goOn = false;
      queue.call([&] {
        const std::shared_ptr<FingerprintTools*> tools = self.lock();
        if (!tools || check->listClears != (*tools)->listClears_) return;
        FingerprintTools& owner = **tools;
        const auto deadline = std::chrono::steady_clock::now() + kJudgeStep;
        next = finisher.guiStep(owner.table_, owner.marks_, &deadline);
        goOn = true;
        if (next == SumCheckFinisher::Next::GuiStep && deadline - lastTold >= kTellEvery) {
          lastTold = deadline;
          owner.shell_.showStatus(uiTextWith(UiText::SumCheckJudging,
                                             {check->sumFile, std::to_string(finisher.judged()),
                                              std::to_string(finisher.targetCount())}));
        }
      });
      // The tools are gone, the GUI thread took no more requests, or the list was cleared.
      if (!goOn) break;
    }
    const bool done = next == SumCheckFinisher::Next::Done;
    // A million targets take a while to free: here, not on the GUI thread.
    check->plan.reset();
    queue.postAndWake([self, check, done, summary = finisher.summary()] {
      const std::shared_ptr<FingerprintTools*> tools = self.lock();
      if (!tools) return;
      if ((*tools)->stillWanted(*check) && done) (*tools)->report(*check, summary);
      (*tools)->checkEnded();
    });
  };
  try {
    std::thread(work).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the window waits for this one check (each step runs at once).
    work();
  }
}

void FingerprintTools::report(const PendingCheck& check, const SumCheckSummary& summary) {
  shell_.marksChanged();
  const Text text = sumCheckSummaryText(summary);
  shell_.showStatus(text);
  Text boxText = text;
  if (check.badLines > 0) {
    boxText += kLineEnd;
    boxText += uiTextWith(UiText::SumCheckBadLines, {std::to_string(check.badLines)});
  }
  const bool allOk = summary.ok == summary.total;
  boxes_.showBox(boxText, {allOk ? BoxIcon::Information : BoxIcon::Error, BoxModality::Owner},
                 uiText(UiText::TitleHint), BoxOwner::MainWindow);
}

void FingerprintTools::saveSumFile() {
  if (table_.rowCount() == 0) {
    tell(uiText(UiText::SaveSumNoRows));
    return;
  }
  std::vector<std::int32_t> rows = table_.selectedRows();
  if (rows.empty()) {
    rows.resize(static_cast<std::size_t>(table_.rowCount()));
    for (std::int32_t row = 0; row < table_.rowCount(); ++row) {
      rows[static_cast<std::size_t>(row)] = row;
    }
  }
  const std::vector<DigestKind> kinds = savableKinds(table_, rows);
  if (kinds.empty()) {
    tell(uiText(UiText::SaveSumNoDigests));
    return;
  }
  const std::optional<SumFileChoice> choice = shell_.chooseSumFileToSave(kinds);
  if (!choice) return;
  const SumFileText text = sumFileText(table_, rows, choice->kind, folderOfPath(choice->path));
  if (text.written == 0) {
    tell(uiText(UiText::SaveSumNoDigests));
    return;
  }
  const Expected<void> written = writeSumFile(choice->path, text.text);
  if (!written) {
    tell(uiTextWith(UiText::SaveSumFailed, {choice->path, written.error().reason}), BoxIcon::Error);
    return;
  }
  const std::string_view kind = digestName(choice->kind);
  Text status = uiTextWith(UiText::SaveSumDone, {std::to_string(text.written), kind, choice->path});
  if (text.skipped > 0) {
    status += uiTextWith(UiText::SaveSumSkipped, {std::to_string(text.skipped), kind});
  }
  shell_.showStatus(status);
}

void FingerprintTools::listCleared() {
  marks_.clear();
  ++listClears_;
  for (const std::shared_ptr<PendingCheck>& check : planning_) check->stop = true;
  shell_.marksChanged();
}

void FingerprintTools::sortFailuresFirst() {
  const std::vector<std::int32_t> order = failuresFirstOrder(table_, marks_);
  table_.reorderRows(order);
  shell_.marksChanged();
}

void FingerprintTools::tell(const Text& text, BoxIcon icon) {
  shell_.showStatus(text);
  boxes_.showBox(text, {icon, BoxModality::Owner}, uiText(UiText::TitleHint), BoxOwner::MainWindow);
}

}  // namespace tessvar
