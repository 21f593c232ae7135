#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/ui_text.h"
#include "cli/folder_walk.h"

namespace tessvar::cli {
namespace {

struct Entry {
  Text name;
  unsigned char type;
  ino_t inode;
};

Text joined(const Text& folder, const Text& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Whether a listing on a file system of type `type` gives each entry the inode number that a
// look-up of it gives. Local disk file systems do; a FUSE file system without its own inode
// numbers, an overlay or a network share may not, and there the walk looks each entry up.
bool listingGivesLookedUpInodes(unsigned long type) {
  switch (type) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // XFS
    case 0x9123683E:  // Btrfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0xF2F52010:  // F2FS
    case 0x2FC12FC1:  // ZFS
      return true;
    default:
      return false;
  }
}

void tell(std::vector<Text>& list, const Text& path, const Text& reason) {
  list.push_back(path + ": " + reason);
}

// Lists the folder open as `fd` (the walk takes it over) at `path`, then walks its folders,
// each opened relative to it without following a link and checked to be the folder listed.
void walkOpenFolder(int fd, const Text& path, ExpandedPaths& out) {
  struct stat self {};
  DIR* listing = ::fstat(fd, &self) == 0 ? ::fdopendir(fd) : nullptr;
  if (listing == nullptr) {
    tell(out.problems, path, std::strerror(errno));
    ::close(fd);
    return;
  }
  struct statfs system {};
  const bool listedInodesHold =
      ::fstatfs(fd, &system) == 0 &&
      listingGivesLookedUpInodes(static_cast<unsigned long>(system.f_type));
  std::vector<Entry> entries;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entries.push_back({entry->d_name, entry->d_type, entry->d_ino});
  }
  if (errno != 0) {
    tell(out.problems, path, std::strerror(errno));
    ::closedir(listing);
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  const int folder = ::dirfd(listing);
  for (Entry& entry : entries) {
    const Text entryPath = joined(path, entry.name);
    struct stat listed {};
    bool lookedUp = false;
    if (entry.type == DT_UNKNOWN || entry.type == DT_DIR || !listedInodesHold) {
      if (::fstatat(folder, entry.name.c_str(), &listed, AT_SYMLINK_NOFOLLOW) != 0) {
        tell(out.problems, entryPath, std::strerror(errno));
        continue;
      }
      entry.type = S_ISDIR(listed.st_mode) ? DT_DIR : S_ISLNK(listed.st_mode) ? DT_LNK : DT_REG;
      lookedUp = true;
    }
    if (entry.type == DT_DIR) {
      const int child =
          ::openat(folder, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      struct stat opened {};
      if (child < 0 && errno != ELOOP && errno != ENOTDIR) {
        tell(out.problems, entryPath, std::strerror(errno));
        continue;
      }
      // A link or another folder in its place since the listing: the walk stays in the tree.
      if (child < 0 || ::fstat(child, &opened) != 0 || opened.st_dev != listed.st_dev ||
          opened.st_ino != listed.st_ino) {
        if (child >= 0) ::close(child);
        tell(out.problems, entryPath, uiText(UiText::ReasonReplacedSinceListed));
        continue;
      }
      walkOpenFolder(child, entryPath, out);
      continue;
    }
    FileIdentity identity = lookedUp ? FileIdentity{static_cast<std::uint64_t>(listed.st_dev),
                                                    static_cast<std::uint64_t>(listed.st_ino)}
                                     : FileIdentity{static_cast<std::uint64_t>(self.st_dev),
                                                    static_cast<std::uint64_t>(entry.inode)};
    if (entry.type == DT_LNK) {
      // A link is looked up as the scan will look it up, through to what it names.
      struct stat target {};
      if (::fstatat(folder, entry.name.c_str(), &target, 0) != 0) {
        out.notes.push_back(entryPath + ": broken link");
        continue;
      }
      identity = {static_cast<std::uint64_t>(target.st_dev),
                  static_cast<std::uint64_t>(target.st_ino)};
    }
    out.listed.emplace_back(out.paths.size(), identity);
    out.paths.push_back(entryPath);
  }
  ::closedir(listing);
}

}  // namespace

void walkFolder(const Text& folder, ExpandedPaths& out) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    tell(out.problems, folder, std::strerror(errno));
    return;
  }
  walkOpenFolder(fd, folder, out);
}

}  // namespace tessvar::cli
