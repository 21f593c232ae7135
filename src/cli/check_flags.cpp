/*
 * Binds the command line's check flags straight to the fields of a CheckRequest, so the request
 * must outlive the parse that fills it. The parser sets each report flag on its own, and a second
 * step after the parse reduces them to one.
 */
#include "cli/check_flags.h"

namespace tessvar::cli {

void addCheckFlags(CLI::App& app, CheckRequest& request) {
  CheckOptions& o = request.options;
  CLI::Option* check = app.add_flag(
      "-c,--check", request.check,
      "Verify the files that each PATH lists (md5sum/sha1sum/sha256sum lines, BSD and OpenSSL "
      "tags, or ffp's own layouts and log files); - reads the list from standard input");
  CLI::Option* const flags[] = {
      app.add_flag("--quiet", o.quiet, "With --check: no line for a file that matched"),
      app.add_flag("--status", o.status, "With --check: print nothing; the exit status tells"),
      app.add_flag("--strict", o.strict, "With --check: a line that cannot be read fails"),
      app.add_flag("--warn", o.warn, "With --check: warn of every line that cannot be read"),
      app.add_flag("--ignore-missing", o.ignoreMissing,
                   "With --check: pass over listed files that do not exist (others that cannot be "
                   "read still fail)"),
      app.add_option("--base-dir", o.baseDir,
                     "With --check: find relative names in DIR instead of the current folder"),
  };
  for (CLI::Option* flag : flags) flag->needs(check);
  for (const char* scanOption : {"--recursive", "--format", "--no-md5", "--no-sha1", "--sha256",
                                 "--lower", "--log", "--sort", "--files-from", "--files0-from"}) {
    // The lookup gives null for a name not yet registered on `app`, and that name is skipped, so
    // the scan's options must be added before this call to be excluded.
    if (CLI::Option* other = app.get_option_no_throw(scanOption)) check->excludes(other);
  }
}

void applyLastReportFlag(const CLI::App& app, CheckOptions& options) {
  // Each report flag met in parse order replaces the one before: `--quiet --warn` ends with `warn`
  // true and `quiet` false.
  const CLI::Option* last = nullptr;
  for (const CLI::Option* option : app.parse_order()) {
    const std::string& name = option->get_name();
    if (name == "--status" || name == "--warn" || name == "--quiet") last = option;
  }
  // With none of the three given, the options keep the values they had.
  if (!last) return;
  options.status = last->get_name() == "--status";
  options.warn = last->get_name() == "--warn";
  options.quiet = last->get_name() == "--quiet";
}

}  // namespace tessvar::cli
