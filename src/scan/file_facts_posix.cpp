/*
 * Looks paths up with stat, which follows symbolic links, and turns the result into FileFacts. A
 * path comes in by its own stat call or by a batch's PathLook, which is copied back into a struct
 * stat; both go through factsOf, so equal values give equal facts. A failed lookup leaves the
 * attributes empty and keeps the error number for skipReason.
 */
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "reading/file_state_posix.h"
#include "scan/file_facts.h"

namespace tessvar {
namespace {

// The local time of `seconds` with the zone rules in force at that date.
LocalDateTime localTimeOf(time_t seconds) {
  std::tm parts{};
  if (localtime_r(&seconds, &parts) == nullptr) return kFallbackModifiedTime;
  // tm counts years from 1900 and months from 0: 2009-7-4 is held as 109, 6, 4.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// The facts of a path as `st` describes it.
FileFacts factsOf(const struct stat& st) {
  FileFacts facts;
  // 0 still means found; only an empty optional tells skipReason that the lookup failed.
  facts.attributes = S_ISDIR(st.st_mode) ? kAttributeDirectory : 0;
  facts.regularFile = S_ISREG(st.st_mode);
  facts.size = static_cast<std::int64_t>(st.st_size);
  facts.modified = localTimeOf(st.st_mtim.tv_sec);
  facts.state = fileStateOf(st);
  return facts;
}

}  // namespace

FileFacts queryFileFacts(const Text& path) {
  struct stat st {};
  if (path.empty()) return FileFacts{};
  if (::stat(path.c_str(), &st) != 0) {
    FileFacts facts;
    facts.lookupError = errno;
    return facts;
  }
  return factsOf(st);
}

FileFacts factsFromLook(const Text& path, const PathLook& look) {
  FileFacts facts;
  facts.lookupError = look.error;
  if (path.empty() || look.error != 0) return facts;
  // Zeroed first, so that fields the look does not supply hold no stray values.
  struct stat st {};
  st.st_mode = look.mode;
  st.st_size = look.size;
  st.st_mtim.tv_sec = look.modifiedSeconds;
  st.st_mtim.tv_nsec = look.modifiedNanoseconds;
  st.st_ctim.tv_sec = look.changedSeconds;
  st.st_ctim.tv_nsec = look.changedNanoseconds;
  st.st_dev = look.device;
  st.st_ino = look.inode;
  return factsOf(st);
}

std::optional<FileState> queryFileState(const Text& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return fileStateOf(st);
}

std::string_view pathSeparator() { return "/"; }

}  // namespace tessvar

namespace tessvar {

std::optional<std::chrono::system_clock::time_point> modifiedTimePoint(const FileFacts& facts) {
  // Compared by value: a missing file and a time localtime_r could not convert both give nothing.
  if (facts.modified == kFallbackModifiedTime) return std::nullopt;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(facts.state.modifiedNs)));
}

}  // namespace tessvar
