#include "cli/check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/fault.h"
#include "base/fault_report.h"
#include "cli/binary_stdio.h"
#include "cli/checked_output.h"
#include "cli/console_host.h"
#include "cli/row_records.h"
#include "cli/standard_input_row.h"
#include "formats/check_file.h"
#include "formats/check_paths.h"
#include "scan/file_facts.h"
#include "scan/scan_job.h"

namespace tessvar::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
// Line numbers named in the summary of unreadable lines; --warn tells them all.
constexpr std::size_t kLinesNamed = 10;
// Records checked at a time: enough that the reading threads stay busy, few enough that the
// memory of a batch stays small however long the list is.
constexpr std::size_t kBatchEntries = 4096;
constexpr std::size_t kReadChunk = 64 * 1024;

void say(const Text& text) { std::fprintf(stderr, "ffp: %s\n", text.c_str()); }

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A sum line or tag listing "-" asks for standard input, as md5sum -c reads it.
bool namesStandardInput(const CheckEntry& entry) {
  return entry.name == "-" &&
         (entry.layout == CheckLayout::SumLine || entry.layout == CheckLayout::BsdTag);
}

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Why each path got no digest, as the scan told it; scans may tell from their own threads.
class ScanFailures {
 public:
  void add(const Text& path, const Text& reason) {
    const std::lock_guard lock(mutex_);
    reasons_.emplace(path, reason);
  }
  void clear() { reasons_.clear(); }
  const Text* find(const Text& path) const {
    const auto it = reasons_.find(path);
    return it == reasons_.end() ? nullptr : &it->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<Text, Text> reasons_;
};

struct Tally {
  std::size_t verified = 0;
  std::size_t mismatched = 0;
  std::size_t unreadable = 0;
};

class CheckRun {
 public:
  CheckRun(const std::string& file, const CheckOptions& options, CheckedOutput& output)
      : shownFile_(file == "-" ? "standard input" : file),
        listOnStandardInput_(file == "-"),
        options_(options),
        output_(output) {}

  int run(const std::string& file) {
    std::unique_ptr<std::FILE, CloseFile> opened;
    standardInputOpen_ = standardInputOpen();  // asked before the list may take its number
    if (file != "-") {
      errno = 0;
      opened.reset(std::fopen(file.c_str(), "rb"));
      if (!opened) {
        say(shownFile_ + ": " + std::strerror(errno != 0 ? errno : ENOENT));
        return kExitFailed;
      }
    }
    std::FILE* const in = opened ? opened.get() : stdin;
    // Parse a batch, check it, print it, forget it.
    CheckTextReader reader;
    std::vector<char> buffer(kReadChunk);
    std::string partial;  // the start of a line that the next chunk ends
    std::size_t bytes = 0;
    int readError = 0;
    for (;;) {
      errno = 0;
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
      bytes += got;
      std::string_view chunk(buffer.data(), got);
      for (std::size_t end; (end = chunk.find('\n')) != std::string_view::npos;) {
        if (partial.empty()) {
          reader.addLine(chunk.substr(0, end));
        } else {
          partial += chunk.substr(0, end);
          reader.addLine(partial);
          partial.clear();
        }
        chunk.remove_prefix(end + 1);
      }
      partial += chunk;
      // Problems are handed on as records are, so that unreadable lines take no memory either.
      if (reader.entriesHeld() >= kBatchEntries || reader.problemsHeld() >= kBatchEntries) {
        checkBatch(reader.take());
      }
      if (got < buffer.size()) {
        if (std::ferror(in)) readError = errno != 0 ? errno : EIO;
        break;
      }
    }
    if (file == "-") std::clearerr(stdin);
    if (!partial.empty()) reader.addLine(partial);
    reader.finish();
    checkBatch(reader.take());
    if (readError != 0) {
      // A folder named as the check file ends here too, with the system's "Is a directory".
      output_.flush();
      say(shownFile_ + ": " + std::strerror(readError));
      return kExitFailed;
    }
    if (entriesSeen_ == 0) {
      output_.flush();
      say(shownFile_ + (bytes == 0 ? ": the check file is empty"
                                   : ": no properly formatted checksum lines found"));
      return kExitFailed;
    }
    return summarise();
  }

 private:
  void checkBatch(CheckText batch) {
    if (listOnStandardInput_) refuseStandardInputEntries(batch);
    reportLineProblems(batch.problems);
    if (batch.entries.empty()) return;
    entriesSeen_ += batch.entries.size();
    std::vector<Text> paths;
    paths.reserve(batch.entries.size());
    for (const CheckEntry& entry : batch.entries) {
      paths.push_back(namesStandardInput(entry) ? Text("-") : checkedPath(entry, options_.baseDir));
    }
    reportConflicts(batch.entries, paths);
    scan(batch.entries, paths);
    for (std::size_t i = 0; i < batch.entries.size(); ++i) verify(batch.entries[i], paths[i]);
    host_.reset();
    failures_.clear();
    records_.clear();
  }

  // With the list itself on standard input, a listed "-" cannot be read: as md5sum does, such a
  // line counts as unreadable.
  static void refuseStandardInputEntries(CheckText& batch) {
    const auto refused = std::ranges::stable_partition(
        batch.entries, [](const CheckEntry& entry) { return !namesStandardInput(entry); });
    if (refused.empty()) return;
    for (const CheckEntry& entry : refused) {
      batch.problems.push_back(
          {entry.line, "\"-\" names standard input, which holds the list being checked"});
    }
    batch.entries.erase(refused.begin(), refused.end());
    std::ranges::stable_sort(batch.problems, {}, &CheckLineProblem::line);
  }

  void reportLineProblems(const std::vector<CheckLineProblem>& problems) {
    for (const CheckLineProblem& p : problems) {
      ++badLines_;
      if (namedLines_.size() < kLinesNamed + 1) namedLines_.push_back(p.line);
      if (!options_.warn || options_.status) continue;
      say(shownFile_ + ": " + std::to_string(p.line) + ": improperly formatted checksum line (" +
          p.reason + ")");
    }
  }

  // Two lines of one batch that ask different digests of one file cannot both match: say so
  // plainly.
  void reportConflicts(const std::vector<CheckEntry>& entries, const std::vector<Text>& paths) {
    std::unordered_map<Text, std::size_t> first;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (namesStandardInput(entries[i])) continue;  // each "-" reads on where the last stopped
      const auto [it, added] = first.emplace(paths[i], i);
      if (added || options_.status) continue;
      const CheckEntry& a = entries[it->second];
      const CheckEntry& b = entries[i];
      const bool md5Differs = a.md5 && b.md5 && *a.md5 != *b.md5;
      const bool sha1Differs = a.sha1 && b.sha1 && *a.sha1 != *b.sha1;
      const bool sha256Differs = a.sha256 && b.sha256 && *a.sha256 != *b.sha256;
      if (md5Differs || sha1Differs || sha256Differs) {
        say(shownFile_ + ": lines " + std::to_string(a.line) + " and " + std::to_string(b.line) +
            " list " + shownName(paths[i]) + " with different digests");
      }
    }
  }

  // Every distinct path of the batch once, in the check file's order, through the scan engine.
  void scan(const std::vector<CheckEntry>& entries, const std::vector<Text>& paths) {
    bool md5 = false;
    bool sha1 = false;
    bool sha256 = false;
    for (const CheckEntry& entry : entries) {
      md5 = md5 || entry.md5.has_value();
      sha1 = sha1 || entry.sha1.has_value();
      sha256 = sha256 || entry.sha256.has_value();
    }
    std::vector<Text> unique;
    std::unordered_map<Text, bool> seen;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (namesStandardInput(entries[i])) continue;  // read as its turn comes, not scanned
      if (seen.emplace(paths[i], true).second) unique.push_back(paths[i]);
    }
    host_.emplace(ConsoleOptions{md5, sha1, true, sha256}, options_.showProgress);
    setFaultHandler([this](std::int32_t code, const Text& text) {
      return reportRuntimeError(*host_, code, text);
    });
    const auto record = [this](const Text& path, const Text& reason) {
      failures_.add(path, reason);
    };
    const auto recordSkipped = [this](const Text& path, SkipReason reason) {
      failures_.add(path, skipReasonText(reason));
    };
    RowRecords rows([this](const FileRecord& done) { records_.emplace(done.path, done); });
    ScanHost scanHost{rows, *host_, *host_, *host_, record, recordSkipped};
    scanHost.openFailure = OpenFailure::ReportAndGoOn;
    scanHost.workers = options_.workers;
    records_.reserve(unique.size());
    runScanJobOnPaths(TextList(std::move(unique)), scanHost);
    setFaultHandler({});  // the handler names this batch's host, which ends with the batch
  }

  void verify(const CheckEntry& entry, const Text& path) {
    // Sum lines show the name as listed, as md5sum -c does; the other layouts the path checked.
    const bool asListed =
        entry.layout == CheckLayout::SumLine || entry.layout == CheckLayout::BsdTag;
    const Text shown = shownName(asListed ? entry.name : path);
    const FileRecord* record = nullptr;
    FileRecord standardInput;
    std::optional<Text> reason;
    if (namesStandardInput(entry)) {
      const ConsoleOptions wanted{entry.md5.has_value(), entry.sha1.has_value(), true,
                                  entry.sha256.has_value()};
      reason = standardInputOpen_ ? readStandardInputRecord(wanted, standardInput)
                                  : Text(std::strerror(EBADF));
      record = &standardInput;
    } else if (const Text* failure = failures_.find(path)) {
      reason = *failure;
    } else if (const auto found = records_.find(path); found != records_.end()) {
      record = &found->second;
    } else {
      reason = "was not scanned";
    }
    Text md5;
    Text sha1;
    Text sha256;
    if (!reason) {
      md5 = record->digestText(DigestKind::md5, true);
      sha1 = record->digestText(DigestKind::sha1, true);
      sha256 = record->digestText(DigestKind::sha256, true);
      if ((entry.md5 && md5.empty()) || (entry.sha1 && sha1.empty()) ||
          (entry.sha256 && sha256.empty())) {
        reason = "cannot be read";
      }
    }
    if (reason) {
      // A path that cannot be looked up fails with the system's reason; only one that does not
      // exist is passed over by --ignore-missing, as md5sum does.
      if (!namesStandardInput(entry)) {
        const FileFacts facts = queryFileFacts(path);
        const int lookupError = facts.attributes ? 0 : facts.lookupError;
        if (lookupError == ENOENT && options_.ignoreMissing) return;
        if (lookupError != 0) reason = Text(std::strerror(lookupError));
      }
      ++tally_.unreadable;
      output_.flush();  // the message and the result line come in the order md5sum gives them
      say(shown + ": " + *reason);
      if (!options_.status) output_.write(shown + ": FAILED open or read\n");
      return;
    }
    ++tally_.verified;
    const bool match = (!entry.md5 || *entry.md5 == md5) && (!entry.sha1 || *entry.sha1 == sha1) &&
                       (!entry.sha256 || *entry.sha256 == sha256);
    if (!match) ++tally_.mismatched;
    if (options_.status || (match && options_.quiet)) return;
    output_.write(shown + (match ? ": OK\n" : ": FAILED\n"));
  }

  int summarise() {
    const std::size_t badLines = badLines_;
    output_.flush();
    if (!options_.status) {
      if (badLines > 0)
        say("WARNING: " + plural(badLines, "line is", "lines are") + " improperly formatted" +
            namedLines());
      if (tally_.unreadable > 0) {
        say("WARNING: " + plural(tally_.unreadable, "listed file", "listed files") +
            " could not be read");
      }
      if (tally_.mismatched > 0) {
        say("WARNING: " + plural(tally_.mismatched, "computed checksum", "computed checksums") +
            " did NOT match");
      }
    }
    bool ok = tally_.mismatched == 0 && tally_.unreadable == 0;
    if (options_.strict && badLines > 0) ok = false;
    if (options_.ignoreMissing && tally_.verified == 0) {
      say(shownFile_ + ": no file was verified");
      ok = false;
    }
    return ok ? kExitOk : kExitFailed;
  }

  // " (line 3)" or " (lines 3, 8, ...)", unless --warn has told them already.
  std::string namedLines() const {
    if (options_.warn || namedLines_.empty()) return "";
    std::string text = namedLines_.size() == 1 ? " (line " : " (lines ";
    for (std::size_t i = 0; i < namedLines_.size() && i < kLinesNamed; ++i) {
      if (i > 0) text += ", ";
      text += std::to_string(namedLines_[i]);
    }
    if (namedLines_.size() > kLinesNamed) text += ", ...";
    return text + "; --warn tells why)";
  }

  std::string shownFile_;
  bool listOnStandardInput_;
  bool standardInputOpen_ = true;
  const CheckOptions& options_;
  CheckedOutput& output_;
  std::size_t badLines_ = 0;
  std::vector<std::int32_t> namedLines_;  // the first few unreadable lines
  std::size_t entriesSeen_ = 0;
  std::optional<ConsoleHost> host_;
  ScanFailures failures_;
  std::unordered_map<Text, FileRecord> records_;  // the batch's files that got a row
  Tally tally_;
};

}  // namespace

int runCheckCommand(const std::vector<std::string>& checkFiles, const CheckOptions& options) {
  CheckedOutput output;
  int status = kExitOk;
  for (const std::string& file : checkFiles) {
    if (CheckRun(file, options, output).run(file) != kExitOk) status = kExitFailed;
  }
  output.close();
  return status;
}

}  // namespace tessvar::cli
