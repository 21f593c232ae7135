#include "cli/check_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "base/ascii_case.h"
#include "base/fault.h"
#include "base/fault_report.h"
#include "cli/check_paths.h"
#include "cli/console_host.h"
#include "export/check_file.h"
#include "scan/file_facts.h"
#include "scan/scan_job.h"

namespace tessvar::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
// Line numbers named in the summary of unreadable lines; --warn tells them all.
constexpr std::size_t kLinesNamed = 10;

void say(const Text& text) { std::fprintf(stderr, "ffp: %s\n", text.c_str()); }

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::optional<std::string> readCheckText(const std::string& file) {
  std::ostringstream text;
  if (file == "-") {
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Why each path got no digest, as the scan told it; scans may tell from their own threads.
class ScanFailures {
 public:
  void add(const Text& path, const Text& reason) {
    const std::lock_guard lock(mutex_);
    reasons_.emplace(path, reason);
  }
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
  CheckRun(const std::string& file, const CheckOptions& options)
      : shownFile_(file == "-" ? "standard input" : file), options_(options) {}

  int run(const std::string& file) {
    const std::optional<std::string> text = readCheckText(file);
    if (!text) {
      say(shownFile_ + ": cannot be read");
      return kExitFailed;
    }
    const CheckText parsed = parseCheckText(*text);
    reportLineProblems(parsed.problems);
    if (parsed.entries.empty()) {
      say(shownFile_ + (text->empty() ? ": the check file is empty"
                                      : ": no properly formatted checksum lines found"));
      return kExitFailed;
    }
    std::vector<Text> paths;
    paths.reserve(parsed.entries.size());
    for (const CheckEntry& entry : parsed.entries)
      paths.push_back(checkedPath(entry, options_.baseDir));
    reportConflicts(parsed.entries, paths);
    scan(parsed.entries, paths);
    for (std::size_t i = 0; i < parsed.entries.size(); ++i) verify(parsed.entries[i], paths[i]);
    return summarise(parsed.problems.size());
  }

 private:
  void reportLineProblems(const std::vector<CheckLineProblem>& problems) {
    problems_ = problems;
    if (!options_.warn || options_.status) return;
    for (const CheckLineProblem& p : problems) {
      say(shownFile_ + ": " + std::to_string(p.line) + ": improperly formatted checksum line (" +
          p.reason + ")");
    }
  }

  // Two lines that ask different digests of one file cannot both match: say so plainly.
  void reportConflicts(const std::vector<CheckEntry>& entries, const std::vector<Text>& paths) {
    std::unordered_map<Text, std::size_t> first;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto [it, added] = first.emplace(paths[i], i);
      if (added || options_.status) continue;
      const CheckEntry& a = entries[it->second];
      const CheckEntry& b = entries[i];
      const bool md5Differs = a.md5 && b.md5 && *a.md5 != *b.md5;
      const bool sha1Differs = a.sha1 && b.sha1 && *a.sha1 != *b.sha1;
      if (md5Differs || sha1Differs) {
        say(shownFile_ + ": lines " + std::to_string(a.line) + " and " + std::to_string(b.line) +
            " list " + shownName(paths[i]) + " with different digests");
      }
    }
  }

  // Every distinct path once, in the check file's order, through the scan engine.
  void scan(const std::vector<CheckEntry>& entries, const std::vector<Text>& paths) {
    bool md5 = false;
    bool sha1 = false;
    for (const CheckEntry& entry : entries) {
      md5 = md5 || entry.md5.has_value();
      sha1 = sha1 || entry.sha1.has_value();
    }
    std::vector<Text> unique;
    std::unordered_map<Text, bool> seen;
    for (const Text& path : paths) {
      if (seen.emplace(path, true).second) unique.push_back(path);
    }
    host_.emplace(ConsoleOptions{md5, sha1, true}, options_.showProgress, false);
    setFaultHandler([this](std::int32_t code, const Text& text) {
      return reportRuntimeError(*host_, code, text);
    });
    const auto record = [this](const Text& path, const Text& reason) {
      failures_.add(path, reason);
    };
    const auto recordSkipped = [this](const Text& path, SkipReason reason) {
      failures_.add(path, skipReasonText(reason));
    };
    ScanHost scanHost{host_->table(), *host_, *host_, *host_, record, recordSkipped};
    scanHost.openFailure = OpenFailure::ReportAndGoOn;
    scanHost.workers = options_.workers;
    host_->table().reserve(unique.size());
    runScanJobOnPaths(TextList(std::move(unique)), scanHost);
    setFaultHandler({});  // the handler names this run's host, which ends with the run
    const MemoryResultTable& table = host_->table();
    for (std::int32_t row = 0; row < table.rowCount(); ++row) {
      rows_.emplace(table.cellText(row, columnIndex(ResultColumn::Path)), row);
    }
  }

  void verify(const CheckEntry& entry, const Text& path) {
    // Sum lines show the name as listed, as md5sum -c does; the other layouts the path checked.
    const bool asListed =
        entry.layout == CheckLayout::SumLine || entry.layout == CheckLayout::BsdTag;
    const Text shown = shownName(asListed ? entry.name : path);
    const Text* failure = failures_.find(path);
    const auto row = rows_.find(path);
    std::optional<Text> reason;
    if (failure) {
      reason = *failure;
    } else if (row == rows_.end()) {
      reason = "was not scanned";
    }
    Text md5;
    Text sha1;
    if (!reason) {
      const MemoryResultTable& table = host_->table();
      md5 = inAsciiCase(table.cellText(row->second, columnIndex(ResultColumn::Md5)), true);
      sha1 = inAsciiCase(table.cellText(row->second, columnIndex(ResultColumn::Sha1)), true);
      if ((entry.md5 && md5.empty()) || (entry.sha1 && sha1.empty())) reason = "cannot be read";
    }
    if (reason) {
      const bool missing = queryFileAttributes(path) < 0;
      if (missing && options_.ignoreMissing) return;
      ++tally_.unreadable;
      say(shown + ": " + (missing ? Text("No such file or directory") : *reason));
      if (!options_.status) std::printf("%s: FAILED open or read\n", shown.c_str());
      return;
    }
    ++tally_.verified;
    const bool match = (!entry.md5 || *entry.md5 == md5) && (!entry.sha1 || *entry.sha1 == sha1);
    if (!match) ++tally_.mismatched;
    if (options_.status || (match && options_.quiet)) return;
    std::printf("%s: %s\n", shown.c_str(), match ? "OK" : "FAILED");
  }

  int summarise(std::size_t badLines) {
    std::fflush(stdout);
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
    if (options_.warn || problems_.empty()) return "";
    std::string text = problems_.size() == 1 ? " (line " : " (lines ";
    for (std::size_t i = 0; i < problems_.size() && i < kLinesNamed; ++i) {
      if (i > 0) text += ", ";
      text += std::to_string(problems_[i].line);
    }
    if (problems_.size() > kLinesNamed) text += ", ...";
    return text + "; --warn tells why)";
  }

  std::string shownFile_;
  const CheckOptions& options_;
  std::vector<CheckLineProblem> problems_;
  std::optional<ConsoleHost> host_;
  ScanFailures failures_;
  std::unordered_map<Text, std::int32_t> rows_;
  Tally tally_;
};

}  // namespace

int runCheckCommand(const std::vector<std::string>& checkFiles, const CheckOptions& options) {
  int status = kExitOk;
  for (const std::string& file : checkFiles) {
    if (CheckRun(file, options).run(file) != kExitOk) status = kExitFailed;
  }
  return status;
}

}  // namespace tessvar::cli
