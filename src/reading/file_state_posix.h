#pragma once
// The state of a file as stat gives it.

#include <sys/stat.h>

#include "reading/read_only_file.h"

namespace tessvar {

// Length, last write and last change to the nanosecond, device and inode. Any thread.
inline FileState fileStateOf(const struct stat& st) {
  return FileState{static_cast<std::int64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
                   static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace tessvar
