/*
 * Builds FileFacts from two system calls: GetFileAttributesA decides whether the path can be
 * looked up, then FindFirstFileA supplies size and last write. If only the second fails, the facts
 * keep their attributes but size stays -1, which queryFileState takes as no state. The state's
 * modifiedNs holds raw file-time ticks here, and modifiedTimePoint relies on that unit.
 */
#include <windows.h>

#include <cerrno>

#include "scan/file_facts.h"

namespace tessvar {
namespace {

// The local time of a UTC file time with the zone rules in force at that date.
LocalDateTime localTimeOf(const FILETIME& utc) {
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  if (!FileTimeToSystemTime(&utc, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return kFallbackModifiedTime;
  }
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

// The sum is 55. A plain file with only FILE_ATTRIBUTE_NORMAL (128) gives 0, which still counts as
// found.
constexpr std::int32_t kKeptAttributes = 1 | 2 | 4 | 16 | 32;

}  // namespace

FileFacts factsFromLook(const Text& path, const PathLook&) { return queryFileFacts(path); }

FileFacts queryFileFacts(const Text& path) {
  FileFacts facts;
  if (path.empty()) return facts;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // System errors become errno values because skipReason sorts by those: ENOENT leads to
    // Vanished, EACCES to NoPermission, EIO to LookupFailed.
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        facts.lookupError = ENOENT;
        break;
      case ERROR_ACCESS_DENIED:
        facts.lookupError = EACCES;
        break;
      default:
        facts.lookupError = EIO;
        break;
    }
    return facts;
  }
  facts.attributes = static_cast<std::int32_t>(attributes) & kKeptAttributes;
  WIN32_FIND_DATAA entry{};
  HANDLE find = FindFirstFileA(path.c_str(), &entry);
  // A drive root such as "C:\" ends here, as FindFirstFile finds no entry for it; its folder bit
  // is already set.
  if (find == INVALID_HANDLE_VALUE) return facts;
  FindClose(find);
  // Widened before the shift, which would overflow 32 bits: high 1 and low 5 give 4294967301.
  facts.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) |
                                         entry.nFileSizeLow);
  facts.modified = localTimeOf(entry.ftLastWriteTime);
  facts.state.size = facts.size;
  facts.state.modifiedNs = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(entry.ftLastWriteTime.dwHighDateTime) << 32) |
      entry.ftLastWriteTime.dwLowDateTime);
  // Tests the unmasked attributes, since the mask above drops the device bit.
  facts.regularFile = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  return facts;
}

std::optional<FileState> queryFileState(const Text& path) {
  const FileFacts facts = queryFileFacts(path);
  if (!facts.attributes || facts.size < 0) return std::nullopt;
  return facts.state;
}

std::string_view pathSeparator() { return "\\"; }

}  // namespace tessvar

namespace tessvar {

std::optional<std::chrono::system_clock::time_point> modifiedTimePoint(const FileFacts& facts) {
  if (facts.modified == kFallbackModifiedTime) return std::nullopt;
  // File times count 100 ns from 1601; the clock counts from 1970.
  constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
  // A stored 116444736010000000 leaves 10000000 ticks, one second after the start of 1970; earlier
  // times come out negative.
  const std::chrono::duration<std::int64_t, std::ratio<1, 10000000>> ticks(facts.state.modifiedNs -
                                                                           kTicksFrom1601To1970);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(ticks));
}

}  // namespace tessvar
