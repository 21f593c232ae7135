#pragma once
// Where the paths of a batch are looked up from: a folder opened once for the files of the
// batch that it holds, so that each lookup walks one name instead of the whole path.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"

namespace tessvar {

// One per batch, alive until the batch's lookups have completed. The batch's thread.
class FolderAnchors {
 public:
  // A folder holding fewer of the batch's paths is not worth its own open.
  static constexpr std::size_t kMinSharing = 4;

  // Opens the folder of every run of consecutive paths of `paths` that share it.
  explicit FolderAnchors(std::span<const Text> paths) : anchors_(paths.size()) {
    for (std::size_t first = 0; first < paths.size();) {
      const std::size_t cut = paths[first].rfind('/');
      std::size_t end = first + 1;
      if (cut != Text::npos && cut + 1 < paths[first].size()) {
        while (end < paths.size() && sharesFolder(paths[end], paths[first], cut)) ++end;
      }
      if (end - first >= kMinSharing) {
        const std::string folder = cut == 0 ? std::string("/") : paths[first].substr(0, cut);
        const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
          opened_.push_back(fd);
          for (std::size_t i = first; i < end; ++i) {
            anchors_[i] = {fd, paths[i].c_str() + cut + 1};
          }
        }
      }
      for (std::size_t i = first; i < end; ++i) {
        if (anchors_[i].name == nullptr) anchors_[i] = {AT_FDCWD, paths[i].c_str()};
      }
      first = end;
    }
  }
  ~FolderAnchors() {
    for (const int fd : opened_) ::close(fd);
  }
  FolderAnchors(const FolderAnchors&) = delete;
  FolderAnchors& operator=(const FolderAnchors&) = delete;

  // The folder handle path `i` is looked up from, and the name it is looked up by.
  int folderOf(std::size_t i) const { return anchors_[i].folder; }
  const char* nameOf(std::size_t i) const { return anchors_[i].name; }

 private:
  struct Anchor {
    int folder = AT_FDCWD;
    const char* name = nullptr;
  };

  // Whether `path` lies directly in the folder of `model`, whose last '/' is at `cut`.
  static bool sharesFolder(const Text& path, const Text& model, std::size_t cut) {
    return path.size() > cut + 1 && path.compare(0, cut + 1, model, 0, cut + 1) == 0 &&
           path.find('/', cut + 1) == Text::npos;
  }

  std::vector<Anchor> anchors_;
  std::vector<int> opened_;
};

}  // namespace tessvar
