#pragma once
// What the scan shows of a file without opening it: skip test, name, size, time, version.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/code_page.h"
#include "base/text.h"
#include "reading/path_looks.h"
#include "reading/read_only_file.h"

namespace tessvar {

// A local date and time to the second.
struct LocalDateTime {
  std::int32_t year = 100;
  std::int32_t month = 1;
  std::int32_t day = 1;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// The time shown for a file that cannot be found: 100-1-1 0:0:0. Deliberate: lists and scripts
// that read the time column know a missing file by this text.
inline constexpr LocalDateTime kFallbackModifiedTime{};

// The attribute bit of a folder, the one bit the scan reads.
inline constexpr std::int32_t kAttributeDirectory = 16;

// One lookup of a path's directory entry, serving the skip test, the size and the time.
struct FileFacts {
  // Nothing when the path cannot be looked up, else its attribute bits: on Windows the system's
  // AND 55 (read-only 1, hidden 2, system 4, folder 16, archive 32), elsewhere only the folder bit.
  std::optional<std::int32_t> attributes;
  bool regularFile = false;  // a file whose contents can be read to an end
  std::int64_t size = -1;    // bytes, or -1 when the path cannot be found
  LocalDateTime modified = kFallbackModifiedTime;
  FileState state;      // what the digest pass compares the open file against
  int lookupError = 0;  // the system's error number (errno values) when the lookup failed
  // The path names another file than the one its folder's listing gave.
  bool replacedSinceListed = false;
};

// The facts of `path` (symbolic links followed). Any thread.
FileFacts queryFileFacts(const Text& path);

// The facts of `path` from what a batch's look at it found (PathLooks); where
// batches cannot look (Windows), the path is looked at again. Any thread.
FileFacts factsFromLook(const Text& path, const PathLook& look);

// Why a listed path gets no row; None for a file to scan.
enum class SkipReason {
  None,
  Vanished,
  Folder,
  NotRegularFile,
  NoPermission,         // a folder on the way may not be searched, or the entry not looked at
  LookupFailed,         // any other failure of the lookup
  ReplacedSinceListed,  // the path now leads elsewhere (a folder swapped for a link)
};

// Why a path with these facts gets no row. Any thread.
SkipReason skipReason(const FileFacts& facts);

// The reason in words, from the interface texts ("is a folder", …); empty for None. Any thread.
const Text& skipReasonText(SkipReason reason);

// Why a scan would pass over `path` now, as ffp words it: the system's reason when it cannot be
// looked up ("No such file or directory"), else the skip reason ("is a folder", "not a regular
// file"); empty for a file it scans. Any thread.
Text passedOverReason(const Text& path);

// The state of the file at `path` now (symbolic links followed), or nothing when it cannot
// be looked up. Any thread.
std::optional<FileState> queryFileState(const Text& path);

// The attribute bits of `path` as FileFacts::attributes holds them, or nothing when they cannot
// be read. Any thread.
std::optional<std::int32_t> queryFileAttributes(const Text& path);

// The last-write time in local time, with the offset in force at that date, or the fallback.
// Any thread.
LocalDateTime queryModifiedTime(const Text& path);

// The last write of the file these facts describe as a point in time, or nothing when its time
// could not be read (the fallback time is shown). Any thread.
std::optional<std::chrono::system_clock::time_point> modifiedTimePoint(const FileFacts& facts);

// year-month-day hour:minute:second without leading zeros ("2009-7-4 9:5:3"). Deliberate: saved
// logs and copied rows have always carried the time so, and readers of them rely on it. Any
// thread.
Text formatModifiedTime(const LocalDateTime& time);

// The part of `path` after its last path separator ("\" on Windows, "/" elsewhere); a
// trailing separator is dropped first. An empty path is an internal fault (code 4). Any thread.
Text fileNameFromPath(const Text& path, const CodePage& codePage = CodePage::system());

// The file's version text, or the empty text. Any thread (on Windows, with COM initialised).
Text queryFileVersion(const Text& path);

// As queryFileVersion, reading through `file`, already open on `path`, of which `head` holds
// the first bytes already read (it may be empty). Any thread.
Text queryFileVersion(const Text& path, ReadOnlyFile& file, std::string_view head);

// The platform's path separator. Any thread.
std::string_view pathSeparator();

}  // namespace tessvar
