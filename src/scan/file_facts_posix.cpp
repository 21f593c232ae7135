#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "base/file_state_posix.h"
#include "scan/file_facts.h"

namespace tessvar {
namespace {

// Whether this process may write a file of that owner and mode, decided from the mode bits
// so that the scan needs no second system call per file.
bool userMayWrite(const struct stat& st) {
  static const uid_t user = geteuid();
  if (user == 0) return true;
  if (st.st_uid == user) return (st.st_mode & S_IWUSR) != 0;
  static const std::vector<gid_t> groups = [] {
    std::vector<gid_t> list(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    if (!list.empty())
      list.resize(static_cast<std::size_t>(
          std::max(getgroups(static_cast<int>(list.size()), list.data()), 0)));
    list.push_back(getegid());
    return list;
  }();
  if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end()) {
    return (st.st_mode & S_IWGRP) != 0;
  }
  return (st.st_mode & S_IWOTH) != 0;
}

bool nameIsHidden(const Text& path) {
  const std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
  const std::size_t start = slash == Text::npos ? 0 : slash + 1;
  return start < path.size() && path[start] == '.';
}

std::int32_t attributesOf(const Text& path, const struct stat& st) {
  std::int32_t attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= kAttributeDirectory;
  if (S_ISREG(st.st_mode)) attributes |= kAttributeArchive;
  if (!userMayWrite(st)) attributes |= kAttributeReadOnly;
  if (nameIsHidden(path)) attributes |= kAttributeHidden;
  return attributes;
}

// The local time of `seconds` with the zone rules in force at that date.
LocalDateTime localTimeOf(time_t seconds) {
  std::tm parts{};
  if (localtime_r(&seconds, &parts) == nullptr) return kFallbackModifiedTime;
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// The facts of `path` as `st` describes it.
FileFacts factsOf(const Text& path, const struct stat& st) {
  FileFacts facts;
  facts.attributes = attributesOf(path, st);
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
  return factsOf(path, st);
}

FileFacts factsFromLook(const Text& path, const PathLook& look) {
  FileFacts facts;
  facts.lookupError = look.error;
  if (path.empty() || look.error != 0) return facts;
  struct stat st {};
  st.st_mode = look.mode;
  st.st_uid = look.user;
  st.st_gid = look.group;
  st.st_size = look.size;
  st.st_mtim.tv_sec = look.modifiedSeconds;
  st.st_mtim.tv_nsec = look.modifiedNanoseconds;
  st.st_ctim.tv_sec = look.changedSeconds;
  st.st_ctim.tv_nsec = look.changedNanoseconds;
  st.st_dev = look.device;
  st.st_ino = look.inode;
  return factsOf(path, st);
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
  if (facts.modified == kFallbackModifiedTime) return std::nullopt;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(facts.state.modifiedNs)));
}

}  // namespace tessvar
