#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/folder_walk.h"
#include "cli/native_path.h"

namespace tessvar::cli {
namespace {

namespace fs = std::filesystem;

void walkPath(const fs::path& folder, ExpandedPaths& out) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(*it);
  }
  if (error) {
    out.problems.push_back(fromNativePath(folder) + ": " + error.message());
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& entry : entries) {
    std::error_code kindError;
    // A link to a folder (or a junction) is not descended into, so no link can lead the walk
    // in a loop.
    if (entry.is_directory(kindError) && !entry.is_symlink(kindError)) {
      walkPath(entry.path(), out);
    } else if (entry.is_symlink(kindError) && !entry.exists(kindError)) {
      out.notes.push_back(fromNativePath(entry.path()) + ": broken link");
    } else {
      out.paths.push_back(fromNativePath(entry.path()));
    }
  }
}

}  // namespace

void walkFolder(const Text& folder, ExpandedPaths& out) { walkPath(toNativePath(folder), out); }

}  // namespace tessvar::cli
