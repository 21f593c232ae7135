// ffp: the scan engine on the command line, for scripts and for measuring without a window.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>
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
#include "cli/scan_report.h"
#include "export/log_file.h"
#include "export/text_view.h"
#include "results/sort.h"
#include "scan/reading_policy.h"
#include "scan/scan_job.h"
#include "scan/scan_slots.h"

namespace tessvar::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;

struct Arguments {
  std::vector<std::string> operands;
  bool recursive = false;
  std::string format = "lines";
  bool noMd5 = false;
  bool noSha1 = false;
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

// "COLUMN[:asc|:desc]" with a column of name, md5, sha1, size, time, version.
std::optional<SortRequest> parseSortRequest(const std::string& text) {
  static const std::pair<const char*, ResultColumn> kColumns[] = {
      {"name", ResultColumn::Name},     {"md5", ResultColumn::Md5},
      {"sha1", ResultColumn::Sha1},     {"size", ResultColumn::Size},
      {"time", ResultColumn::Modified}, {"version", ResultColumn::Version},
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
  const ConsoleOptions options{!args.noMd5, !args.noSha1, args.lower};
  // Without a sort or a log, each row is printed as soon as it is finished and then
  // forgotten: output starts at once and memory stays flat whatever the number of files.
  const bool streamed = !sort && !args.log;
  ConsoleHost host(options, isatty(STDERR_FILENO) != 0, format == OutputFormat::Lines && !streamed);
  setFaultHandler([&host](std::int32_t code, const Text& text) {
    return reportRuntimeError(host, code, text);
  });

  ExpandedPaths expanded = expandOperands(args.operands, args.recursive);
  for (const Text& note : expanded.notes) std::fprintf(stderr, "ffp: %s\n", note.c_str());
  for (const Text& problem : expanded.problems) std::fprintf(stderr, "ffp: %s\n", problem.c_str());

  ScanReport report;
  ScanHost scanHost{host.table(),
                    host,
                    host,
                    host,
                    report.fileFailedHandler(),
                    report.pathSkippedHandler(),
                    OpenFailure::ReportAndGoOn};
  CheckedOutput output;
  scanHost.workers = args.jobs;
  output.write(formatHeader(format));
  if (streamed) {
    host.table().streamTo([&](const MemoryResultTable& finished) {
      host.clearProgress();
      output.write(formatRows(
          finished, format, format == OutputFormat::Lines ? buildTextViewText(finished) : Text()));
    });
  } else {
    host.table().reserve(expanded.paths.size());
  }
  // The list goes once the rows hold the paths: a tree of 100,000 files keeps one copy only.
  const ScanSummary summary = [&] {
    const TextList paths(std::move(expanded.paths));
    return runScanJobOnPaths(paths, scanHost);
  }();

  if (sort) {
    // The window's rule: the name compares case-sensitively, every other column folds case.
    sortResultColumn(host.table(), sort->column, sort->ascending,
                     sort->column == columnIndex(ResultColumn::Name));
    host.rebuildTextView();
  }
  if (streamed) {
    host.table().flush();
  } else {
    output.write(formatRows(host.table(), format, host.textView()));
  }
  const bool written = output.close();

  bool logged = true;
  if (args.log && host.table().rowCount() > 0) {
    logged = writeResultsLog(host.table(), host, programDirectory());
  }
  const bool allHashed = summary.completed && summary.filesFailed == 0 &&
                         expanded.problems.empty() && !report.anyFailure();
  return allHashed && written && logged ? kExitOk : kExitFileFailed;
}

}  // namespace
}  // namespace tessvar::cli

int main(int argc, char** argv) {
  using namespace tessvar;
  using namespace tessvar::cli;
  registerExitCleanup(releaseScanSlots);
  useBinaryStdio();
  ignoreFileSizeLimitSignal();

  Arguments args;
  CLI::App app{"ffp: MD5 and SHA-1 fingerprints of many files at once"};
  app.add_option("PATH", args.operands,
                 "Files to fingerprint (check files with --check); - reads standard input")
      ->required();
  app.add_flag("-r,--recursive", args.recursive, "Scan the files beneath folders, in name order");
  app.add_option("--format", args.format,
                 "lines (default), oneline, kelm, md5sum, sha1sum, bsd, csv or json");
  app.add_flag("--no-md5", args.noMd5, "Skip the MD5 digest and the version text");
  app.add_flag("--no-sha1", args.noSha1, "Skip the SHA-1 digest");
  app.add_flag("--lower", args.lower, "Digests in lowercase (uppercase by default)");
  app.add_option("-j,--jobs", args.jobs,
                 "Files read at once (default: one per core; 1 reads one file at a time)")
      ->check(CLI::Range(1, 256));
  app.add_option("--io", args.io,
                 "How files are read: auto (default) asks each device; ssd reads many files at "
                 "once, hdd one at a time in list order, net a few at a time")
      ->check(CLI::IsMember({"auto", "ssd", "hdd", "net"}));
  app.add_flag("--log", args.log, "Also write the log file next to the program");
  app.add_option("--sort", args.sort,
                 "Sort the rows by name, md5, sha1, size, time or version; :asc (default) or "
                 ":desc may follow");
  CheckRequest checkRequest;
  addCheckFlags(app, checkRequest);
  app.set_version_flag("--version", "ffp " TESSVAR_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    exitProgram(status == 0 ? 0 : kExitUsage);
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
    checkRequest.options.showProgress = isatty(STDERR_FILENO) != 0 && !checkRequest.options.status;
    checkRequest.options.workers = args.jobs;
    exitProgram(runCheckCommand(args.operands, checkRequest.options));
  }
  const auto format = parseOutputFormat(args.format);
  if (!format) {
    std::fprintf(stderr, "ffp: unknown format '%s'\n", args.format.c_str());
    exitProgram(kExitUsage);
  }
  if ((*format == OutputFormat::Md5sum && args.noMd5) ||
      (*format == OutputFormat::Sha1sum && args.noSha1)) {
    std::fprintf(stderr, "ffp: --format %s needs that digest\n", args.format.c_str());
    exitProgram(kExitUsage);
  }
  std::optional<SortRequest> sort;
  if (!args.sort.empty()) {
    sort = parseSortRequest(args.sort);
    if (!sort) {
      std::fprintf(stderr, "ffp: cannot sort by '%s'\n", args.sort.c_str());
      exitProgram(kExitUsage);
    }
  }
  exitProgram(run(args, *format, sort));
}
