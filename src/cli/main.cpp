// ffp: the scan engine on the command line, for scripts and for measuring without a window.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/exit.h"
#include "base/fault.h"
#include "base/fault_report.h"
#include "base/new_file.h"
#include "cli/binary_stdio.h"
#include "cli/check_flags.h"
#include "cli/checked_output.h"
#include "cli/console_host.h"
#include "cli/output_formats.h"
#include "cli/path_operands.h"
#include "cli/row_records.h"
#include "cli/scan_report.h"
#include "cli/standard_input_row.h"
#include "cli/stop_signals.h"
#include "formats/log_file.h"
#include "results/record_cells.h"
#include "results/sort.h"
#include "scan/reading_policy.h"
#include "scan/scan_job.h"

namespace tessvar::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;

struct Arguments {
  PathOperands paths;
  bool recursive = false;
  std::string format = "lines";
  bool noMd5 = false;
  bool noSha1 = false;
  bool sha256 = false;
  bool lower = false;
  bool log = false;
  std::string sort;
  std::int32_t jobs = 0;
  std::string io = "auto";
};

struct SortRequest {
  std::int32_t column = 0;
  bool ascending = true;
};

// "COLUMN[:asc|:desc]" with a column of name, md5, sha1, sha256, size, time, version.
std::optional<SortRequest> parseSortRequest(const std::string& text) {
  static const std::pair<const char*, ResultColumn> kColumns[] = {
      {"name", ResultColumn::Name},     {"md5", ResultColumn::Md5},
      {"sha1", ResultColumn::Sha1},     {"size", ResultColumn::Size},
      {"time", ResultColumn::Modified}, {"version", ResultColumn::Version},
      {"sha256", ResultColumn::Sha256},
  };
  const std::size_t colon = text.find(':');
  const std::string name = text.substr(0, colon);
  const std::string direction = colon == std::string::npos ? "asc" : text.substr(colon + 1);
  if (direction != "asc" && direction != "desc") return std::nullopt;
  for (const auto& [columnName, column] : kColumns) {
    if (name == columnName) return SortRequest{columnIndex(column), direction == "asc"};
  }
  return std::nullopt;
}

int run(const Arguments& args, OutputFormat format, std::optional<SortRequest> sort) {
  // A sha256sum list is made of the one digest that is off unless asked for: asking for the
  // list asks for it.
  const ConsoleOptions options{!args.noMd5, !args.noSha1, args.lower,
                               args.sha256 || format == OutputFormat::Sha256sum};
  // Without a sort or a log, each row is printed as soon as it is finished and then
  // forgotten: output starts at once and memory stays flat whatever the number of files.
  const bool streamed = !sort && !args.log;
  ConsoleHost host(options, isatty(STDERR_FILENO) != 0);
  setFaultHandler([&host](std::int32_t code, const Text& text) {
    return reportRuntimeError(host, code, text);
  });

  ExpandedPaths expanded = expandOperands(args.paths, args.recursive);
  if (expanded.refusal) {
    std::fprintf(stderr, "ffp: %s\n", expanded.refusal->c_str());
    return kExitUsage;
  }
  for (const Text& note : expanded.notes) std::fprintf(stderr, "ffp: %s\n", note.c_str());
  for (const Text& problem : expanded.problems) std::fprintf(stderr, "ffp: %s\n", problem.c_str());

  ScanReport report;
  CheckedOutput output;
  // The records of the rows to print at the end; empty when each is printed as it comes.
  std::vector<FileRecord> kept;
  RowRecords rows([&](const FileRecord& record) {
    if (streamed) {
      host.clearProgress();
      output.write(formatRecord(record, format, options.lowercase, options.sha256));
    } else {
      kept.push_back(record);
    }
  });
  ScanHost scanHost{rows,
                    host,
                    host,
                    host,
                    report.fileFailedHandler(),
                    report.pathSkippedHandler(),
                    OpenFailure::ReportAndGoOn};
  scanHost.workers = args.jobs;
  const std::vector<FileIdentity> identities = listedIdentitiesOf(expanded);
  output.write(formatHeader(format, options.sha256));
  if (!streamed) kept.reserve(expanded.paths.size() + expanded.standardInputAt.size());
  // The paths between two "-" operands are one scan each; the data of standard input takes its
  // row between them. The list goes once the rows hold the paths: a tree of 100,000 files keeps
  // one copy only.
  bool allHashed = expanded.problems.empty();
  {
    std::vector<Text> paths = std::move(expanded.paths);
    const std::size_t total = paths.size();
    std::size_t scanned = 0;
    const auto scanUpTo = [&](std::size_t end) {
      if (end == scanned) return;
      const TextList part =
          scanned == 0 && end == total
              ? TextList(std::move(paths))
              : TextList(std::vector<Text>(std::make_move_iterator(paths.begin() + scanned),
                                           std::make_move_iterator(paths.begin() + end)));
      // Each part of the list takes the listing's identities of its own paths.
      if (!identities.empty()) {
        scanHost.listedIdentities.assign(identities.begin() + static_cast<std::ptrdiff_t>(scanned),
                                         identities.begin() + static_cast<std::ptrdiff_t>(end));
      }
      const ScanSummary summary = runScanJobOnPaths(part, scanHost);
      allHashed = allHashed && summary.completed && summary.filesFailed == 0;
      scanned = end;
    };
    for (const std::size_t at : expanded.standardInputAt) {
      scanUpTo(at);
      FileRecord record;
      if (const std::optional<Text> reason = readStandardInputRecord(options, record)) {
        std::fprintf(stderr, "ffp: -: %s\n", reason->c_str());
        allHashed = false;
      } else {
        rows.fileDone(record);
      }
    }
    scanUpTo(total);
  }

  if (sort) {
    // The window's rule: the name compares case-sensitively, every other column folds case.
    const auto cellOf = [&](std::int32_t row) {
      return recordCellText(kept[static_cast<std::size_t>(row)],
                            static_cast<ResultColumn>(sort->column), options.lowercase);
    };
    const std::vector<std::int32_t> order =
        sortedRowOrder(static_cast<std::int32_t>(kept.size()), cellOf, sort->column,
                       sort->ascending, sort->column == columnIndex(ResultColumn::Name));
    std::vector<FileRecord> sorted;
    sorted.reserve(kept.size());
    for (const std::int32_t row : order) {
      sorted.push_back(std::move(kept[static_cast<std::size_t>(row)]));
    }
    kept = std::move(sorted);
  }
  for (const FileRecord& record : kept)
    output.write(formatRecord(record, format, options.lowercase, options.sha256));
  const bool written = output.close();

  bool logged = true;
  if (args.log && !kept.empty()) {
    const StopDeferral wholeLog;  // a stop signal must not leave half a log behind
    Text log;
    for (const FileRecord& record : kept) log += logBlock(recordCells(record, options.lowercase));
    logged = writeLogText(log, host, programDirectory());
  }
  return allHashed && !report.anyFailure() && written && logged ? kExitOk : kExitFileFailed;
}

// What no step could turn into a message of its own (memory or threads the system refused):
// told in one line, and the status is 1, never an abort.
// Nothing here may allocate: the failure being told may be that memory ran out.
[[noreturn]] void endByException(std::exception_ptr error) noexcept {
  try {
    if (error) std::rethrow_exception(error);
    std::fputs("ffp: cannot go on: unexpected failure\n", stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("ffp: cannot go on: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ffp: cannot go on: %s\n", e.what());
  } catch (...) {
    std::fputs("ffp: cannot go on: unexpected failure\n", stderr);
  }
  try {
    tessvar::exitProgram(kExitFileFailed);
  } catch (...) {
    std::_Exit(kExitFileFailed);  // the clean-ups themselves ran out of memory
  }
}

// --format kelm --no-md5 and the like: a layout made of a digest that is switched off.
std::optional<std::string> missingDigest(OutputFormat format, const Arguments& args) {
  const bool needsMd5 = format == OutputFormat::Md5sum || format == OutputFormat::Kelm;
  if (needsMd5 && args.noMd5) return "the MD5 digest (drop --no-md5)";
  if (format == OutputFormat::Sha1sum && args.noSha1) return "the SHA-1 digest (drop --no-sha1)";
  if (format == OutputFormat::Bsd && args.noMd5 && args.noSha1 && !args.sha256) {
    return "the MD5, the SHA-1 or the SHA-256 digest (drop --no-md5 or --no-sha1, or add "
           "--sha256)";
  }
  return std::nullopt;
}

int runProgram(int argc, char** argv) {
  Arguments args;
  CLI::App app{"ffp: MD5, SHA-1 and SHA-256 fingerprints of many files at once"};
  app.add_option("PATH", args.paths.operands,
                 "Files to fingerprint (check files with --check); - reads the data on standard "
                 "input");
  CLI::Option* filesFrom = app.add_option(
      "--files-from", args.paths.filesFrom,
      "Also fingerprint the paths that FILE lists, one per line (- reads standard input)");
  CLI::Option* files0From = app.add_option(
      "--files0-from", args.paths.files0From,
      "Also fingerprint the paths that FILE lists, separated by NUL bytes as find -print0 "
      "writes them (- reads standard input)");
  app.add_flag("-r,--recursive", args.recursive, "Scan the files beneath folders, in name order");
  app.add_option("--format", args.format,
                 "lines (default), oneline, kelm, md5sum, sha1sum, sha256sum, bsd, csv or json");
  app.add_flag("--no-md5", args.noMd5, "Skip the MD5 digest and the version text");
  app.add_flag("--no-sha1", args.noSha1, "Skip the SHA-1 digest");
  app.add_flag("--sha256", args.sha256,
               "Also compute the SHA-256 digest, from the same read, and show it in every layout");
  app.add_flag("--lower", args.lower, "Digests in lowercase (uppercase by default)");
  app.add_option("-j,--jobs", args.jobs,
                 "Files read at once (default: one per core; 1 reads one file at a time)")
      ->check(CLI::Range(1, 256));
  app.add_option("--io", args.io,
                 "How files are read: auto (default) asks each device; ssd reads many files at "
                 "once, hdd one at a time in list order, net a few at a time")
      ->check(CLI::IsMember({"auto", "ssd", "hdd", "net"}));
  app.add_flag("--log", args.log, "Also write the log file next to the program");
  app.add_option(
      "--sort", args.sort,
      "Sort the rows by name, md5, sha1, sha256, size, time or version; :asc (default) or "
      ":desc may follow");
  CheckRequest checkRequest;
  addCheckFlags(app, checkRequest);
  app.set_version_flag("--version", "ffp " TESSVAR_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kExitUsage;
  }
  static const std::pair<const char*, IoChoice> kIoChoices[] = {
      {"auto", IoChoice::Auto},
      {"ssd", IoChoice::SolidState},
      {"hdd", IoChoice::SeekPenalty},
      {"net", IoChoice::Shared},
  };
  for (const auto& [name, choice] : kIoChoices) {
    if (args.io == name) setIoChoice(choice);
  }
  if (checkRequest.check) {
    if (args.paths.operands.empty()) {
      std::fprintf(stderr, "ffp: --check needs a FILE to read (- reads standard input)\n");
      return kExitUsage;
    }
    applyLastReportFlag(app, checkRequest.options);
    checkRequest.options.showProgress = isatty(STDERR_FILENO) != 0 && !checkRequest.options.status;
    checkRequest.options.workers = args.jobs;
    return runCheckCommand(args.paths.operands, checkRequest.options);
  }
  if (args.paths.operands.empty() && filesFrom->count() == 0 && files0From->count() == 0) {
    std::fprintf(stderr,
                 "ffp: no PATH given (--files-from or --files0-from may name them; "
                 "--help tells more)\n");
    return kExitUsage;
  }
  const bool listOnStandardInput = args.paths.filesFrom == "-" || args.paths.files0From == "-";
  const bool dataOnStandardInput = std::find(args.paths.operands.begin(), args.paths.operands.end(),
                                             "-") != args.paths.operands.end();
  if (listOnStandardInput && dataOnStandardInput) {
    std::fprintf(stderr, "ffp: standard input cannot hold both a path list and the data of -\n");
    return kExitUsage;
  }
  if ((filesFrom->count() > 0 && args.paths.filesFrom.empty()) ||
      (files0From->count() > 0 && args.paths.files0From.empty())) {
    std::fprintf(stderr, "ffp: an empty name is no list file\n");
    return kExitUsage;
  }
  const auto format = parseOutputFormat(args.format);
  if (!format) {
    std::fprintf(stderr, "ffp: unknown format '%s'\n", args.format.c_str());
    return kExitUsage;
  }
  if (const std::optional<std::string> digest = missingDigest(*format, args)) {
    std::fprintf(stderr, "ffp: --format %s needs %s\n", args.format.c_str(), digest->c_str());
    return kExitUsage;
  }
  std::optional<SortRequest> sort;
  if (!args.sort.empty()) {
    sort = parseSortRequest(args.sort);
    if (!sort) {
      std::fprintf(stderr, "ffp: cannot sort by '%s'\n", args.sort.c_str());
      return kExitUsage;
    }
  }
  return run(args, *format, sort);
}

}  // namespace
}  // namespace tessvar::cli

int main(int argc, char** argv) {
  using namespace tessvar;
  using namespace tessvar::cli;
  useBinaryStdio();
  ignoreFileSizeLimitSignal();
  installStopSignals();
  // An exception that escapes a thread of its own ends here too, instead of in an abort.
  std::set_terminate([] { endByException(std::current_exception()); });
  int status = kExitFileFailed;
  try {
    status = runProgram(argc, argv);
  } catch (...) {
    endByException(std::current_exception());
  }
  exitProgram(status);
}
