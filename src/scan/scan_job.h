#pragma once
// The scan job: a list of paths becomes one record per path, handed to a sink in path order.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/message_box.h"
#include "base/text.h"
#include "base/text_list.h"
#include "reading/read_only_file.h"
#include "scan/file_facts.h"
#include "scan/file_record.h"
#include "scan/scan_ports.h"

namespace tessvar {

// What a scan does at a file that cannot be opened.
enum class OpenFailure {
  // Deliberate: users read the one box and the stop as the sign of a locked file.
  StopScan,      // the window's rule: a box, the status names the file, no later path is scanned
  ReportAndGoOn  // the command line's rule: told through fileFailed, the scan goes on
};

// Everything a scan reaches outside the core.
struct ScanHost {
  FileRecordSink& records;
  ScanView& view;
  const ScanOptions& options;
  MessageBoxes& boxes;
  // Told of every file whose digest could not be computed, with the reason; may be empty.
  std::function<void(const Text& path, const Text& reason)> fileFailed;
  // Told of every listed path that gets no row (a folder, a special file, a path that is gone),
  // with the reason; may be empty.
  std::function<void(const Text& path, SkipReason reason)> pathSkipped = {};
  OpenFailure openFailure = OpenFailure::StopScan;
  // Files hashed at once ahead of the one shown; 0 takes one per core.
  std::int32_t workers = 0;
  // For paths from a folder walk: the file each path named when its folder was listed, one per
  // path (or empty); a path that names another file by the time it is looked up gets no row.
  std::vector<FileIdentity> listedIdentities = {};
  // Called on the scan's thread before it waits for a file's read or reads a file itself, which
  // may take long: a front end that holds its writes hands them on here. May be empty.
  std::function<void()> beforeWaiting = {};
};

// How a scan ended.
struct ScanSummary {
  bool completed = false;      // all paths handled; false when a file could not be opened
  std::int32_t filesDone = 0;  // files that got a row
  std::int32_t filesFailed = 0;
  std::int32_t pathsSkipped = 0;     // listed paths that got no row
  std::int32_t pathsNotScanned = 0;  // paths after the file the scan stopped at
};

inline constexpr std::int32_t kMd5ChunkSize = 3145728;  // 3 MiB

// Scans `paths` (a path may hold any byte): one record per path to the host's sink, each
// regular file with its facts and, as the options say at each step, its version text and
// digests; progress and status through the view; at the end the text view is rebuilt, the
// progress window closed and "检测完成" shown. The scan's own thread.
ScanSummary runScanJobOnPaths(const TextList& paths, ScanHost& host);

}  // namespace tessvar
