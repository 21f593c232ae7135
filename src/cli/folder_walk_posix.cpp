#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "base/ui_text.h"
#include "cli/folder_walk.h"

namespace tessvar::cli {
namespace {

// Folders the walk holds open at once, the named one included. A deeper walk closes one of them
// and opens it again, by name and checked, when it comes back up to it: a tree of any depth
// takes this many descriptors, and one more while a folder is listed.
constexpr std::size_t kOpenFolders = 16;

struct Entry {
  Text name;
  unsigned char type;
  ino_t inode;
};

// One folder of the walk: its listing in name order, the entry to take next, what it was when
// it was entered (an opening again must find the same folder) and its descriptor while open.
struct Level {
  Text path;
  Text name;  // in the folder above; the named folder's is not used
  dev_t device;
  ino_t inode;
  bool listedInodesHold;
  std::vector<Entry> entries;
  std::size_t next = 0;
  int fd = -1;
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

// The walk of one named folder: depth first, each folder listed whole before any folder in it
// is entered, each folder opened relative to its parent without following a link and checked
// to be the folder listed, also when it is opened again.
class Walk {
 public:
  explicit Walk(ExpandedPaths& out) : out_(out) {}
  ~Walk() {
    while (!open_.empty()) closeLevel(open_.back());
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  void run(const Text& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat self {};
    if (fd < 0 || ::fstat(fd, &self) != 0) {
      tell(out_.problems, folder, std::strerror(errno));
      if (fd >= 0) ::close(fd);
      return;
    }
    enter(fd, folder, {}, self);
    while (!levels_.empty()) {
      const std::size_t top = levels_.size() - 1;
      if (levels_[top].next == levels_[top].entries.size()) {
        closeLevel(top);
        levels_.pop_back();
        continue;
      }
      if (levels_[top].fd < 0 && !reopen(top)) continue;
      takeEntry(top);
    }
  }

 private:
  // Lists the folder open as `fd` (the walk takes it over) and makes it the deepest level.
  void enter(int fd, const Text& path, const Text& name, const struct stat& self) {
    struct statfs system {};
    const bool listedInodesHold =
        ::fstatfs(fd, &system) == 0 &&
        listingGivesLookedUpInodes(static_cast<unsigned long>(system.f_type));
    std::vector<Entry> entries;
    // The listing reads through a copy of the descriptor, which its close takes with it.
    const int copy = withRoom([&] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }, levels_.size());
    DIR* const listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (listing == nullptr) {
      tell(out_.problems, path, std::strerror(errno));
      if (copy >= 0) ::close(copy);
      ::close(fd);
      return;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      entries.push_back({entry->d_name, entry->d_type, entry->d_ino});
    }
    const int listError = errno;
    ::closedir(listing);
    if (listError != 0) {
      tell(out_.problems, path, std::strerror(listError));
      ::close(fd);
      return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    levels_.push_back(
        {path, name, self.st_dev, self.st_ino, listedInodesHold, std::move(entries), 0, -1});
    markOpen(levels_.size() - 1, fd);
  }

  // Takes the next entry of the deepest level, which is open: a file joins the list, a folder
  // is entered.
  void takeEntry(std::size_t top) {
    Level& level = levels_[top];
    Entry& entry = level.entries[level.next++];
    const Text entryPath = joined(level.path, entry.name);
    struct stat listed {};
    bool lookedUp = false;
    if (entry.type == DT_UNKNOWN || entry.type == DT_DIR || !level.listedInodesHold) {
      if (::fstatat(level.fd, entry.name.c_str(), &listed, AT_SYMLINK_NOFOLLOW) != 0) {
        tell(out_.problems, entryPath, std::strerror(errno));
        return;
      }
      entry.type = S_ISDIR(listed.st_mode) ? DT_DIR : S_ISLNK(listed.st_mode) ? DT_LNK : DT_REG;
      lookedUp = true;
    }
    if (entry.type == DT_DIR) {
      const Text name = entry.name;
      const int child = openFolderIn(top, name);
      struct stat opened {};
      if (child < 0 && errno != ELOOP && errno != ENOTDIR) {
        tell(out_.problems, entryPath, std::strerror(errno));
        return;
      }
      // A link or another folder in its place since the listing: the walk stays in the tree.
      if (child < 0 || ::fstat(child, &opened) != 0 || opened.st_dev != listed.st_dev ||
          opened.st_ino != listed.st_ino) {
        if (child >= 0) ::close(child);
        tell(out_.problems, entryPath, uiText(UiText::ReasonReplacedSinceListed));
        return;
      }
      enter(child, entryPath, name, opened);
      return;
    }
    FileIdentity identity = lookedUp ? FileIdentity{static_cast<std::uint64_t>(listed.st_dev),
                                                    static_cast<std::uint64_t>(listed.st_ino)}
                                     : FileIdentity{static_cast<std::uint64_t>(level.device),
                                                    static_cast<std::uint64_t>(entry.inode)};
    if (entry.type == DT_LNK) {
      // A link is looked up as the scan will look it up, through to what it names.
      struct stat target {};
      if (::fstatat(level.fd, entry.name.c_str(), &target, 0) != 0) {
        out_.notes.push_back(entryPath + ": broken link");
        return;
      }
      identity = {static_cast<std::uint64_t>(target.st_dev),
                  static_cast<std::uint64_t>(target.st_ino)};
    }
    out_.listed.emplace_back(out_.paths.size(), identity);
    out_.paths.push_back(entryPath);
  }

  // Opens level `index` again, from its nearest open ancestor down, one name at a time without
  // following a link, each step checked to be the folder entered before. A step that finds
  // something else (or nothing) is told, and the levels from it down are left: true when the
  // level is open.
  bool reopen(std::size_t index) {
    std::size_t from = index;
    while (levels_[from].fd < 0) --from;  // the named folder is never closed
    for (std::size_t step = from + 1; step <= index; ++step) {
      Level& level = levels_[step];
      const int fd = openFolderIn(step - 1, level.name);
      struct stat opened {};
      const bool same = fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == level.device &&
                        opened.st_ino == level.inode;
      if (!same) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        const bool replaced = fd >= 0 || error == ELOOP || error == ENOTDIR;
        tell(out_.problems, level.path,
             replaced ? uiText(UiText::ReasonReplacedSinceListed) : Text(std::strerror(error)));
        while (levels_.size() > step) {
          closeLevel(levels_.size() - 1);
          levels_.pop_back();
        }
        return false;
      }
      markOpen(step, fd);
    }
    return true;
  }

  // Opens the folder `name` in level `parent` (open), making room first.
  int openFolderIn(std::size_t parent, const Text& name) {
    return withRoom(
        [&] {
          return ::openat(levels_[parent].fd, name.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        },
        parent);
  }

  // Runs `open` for one more descriptor with at most kOpenFolders levels open, closing levels
  // above `keep` (never the named folder) for it, also when the system says too many files are
  // open.
  template <typename Open>
  int withRoom(const Open& open, std::size_t keep) {
    if (open_.size() >= kOpenFolders) closeOneAbove(keep);
    for (;;) {
      const int fd = open();
      if (fd >= 0 || (errno != EMFILE && errno != ENFILE)) return fd;
      const int error = errno;
      if (!closeOneAbove(keep)) {
        errno = error;
        return fd;
      }
    }
  }

  // Closes the open level above `keep` whose open neighbours are closest together, so that the
  // open levels stay spread over the depth and an opening again starts near the level it is for
  // (the shallowest one instead would make each return past the deepest few start at the top).
  bool closeOneAbove(std::size_t keep) {
    std::size_t chosen = 0;
    std::size_t narrowest = 0;
    for (std::size_t k = 1; k < open_.size() && open_[k] < keep; ++k) {
      const std::size_t next = k + 1 < open_.size() ? open_[k + 1] : levels_.size();
      const std::size_t gap = next - open_[k - 1];
      if (chosen == 0 || gap < narrowest) {
        chosen = open_[k];
        narrowest = gap;
      }
    }
    if (chosen == 0) return false;
    closeLevel(chosen);
    return true;
  }

  // A level is opened only when it is deeper than every open one: the list stays in order.
  void markOpen(std::size_t index, int fd) {
    levels_[index].fd = fd;
    open_.push_back(index);
  }

  void closeLevel(std::size_t index) {
    Level& level = levels_[index];
    if (level.fd < 0) return;
    ::close(level.fd);
    level.fd = -1;
    open_.erase(std::find(open_.begin(), open_.end(), index));
  }

  ExpandedPaths& out_;
  std::vector<Level> levels_;
  std::vector<std::size_t> open_;  // the levels with a descriptor, shallowest first
};

}  // namespace

void walkFolder(const Text& folder, ExpandedPaths& out) { Walk(out).run(folder); }

}  // namespace tessvar::cli
