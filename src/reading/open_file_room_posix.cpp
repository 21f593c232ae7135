/*
 * Works out how many more files can be opened from the soft descriptor limit and a count of the
 * entries in /proc/self/fd.
 */
#include <dirent.h>
#include <sys/resource.h>

#include <limits>

#include "reading/open_file_room.h"

namespace tessvar {

std::size_t openFileRoom() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<std::size_t>::max();
  }
  std::size_t open = 0;
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(folder)) {
      if (entry->d_name[0] != '.') ++open;
    }
    ::closedir(folder);
    if (open > 0) --open;  // the listing's own
  } else {
    open = 3;  // standard input, output and error
  }
  const auto most = static_cast<std::size_t>(limit.rlim_cur);
  // The limit can be lowered below what is already open; the unsigned difference would then wrap
  // to a huge room.
  return most > open ? most - open : 0;
}

}  // namespace tessvar
