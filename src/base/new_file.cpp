#include "base/new_file.h"

#include <cstdio>
#include <random>

#include "base/new_file_steps.h"

namespace tessvar {

Expected<void> replaceFileWhole(const Text& path, std::string_view bytes) {
  const Text folder = new_file_steps::folderPartOf(path);
  std::random_device seed;
  std::mt19937 random(seed());
  // A name taken by another file is tried again with other letters; a few tries are plenty.
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const Text part = folder + ".tessvar-" + suffix + ".part";
    const Expected<void, NewFileFailure> written = writeNewFile(part, bytes);
    if (written) return new_file_steps::movePartOver(part, path);
    if (written.error().trouble == NewFileTrouble::NameTaken) continue;
    return Unexpected{written.error().failure};
  }
  return Unexpected{new_file_steps::namesTaken()};
}

}  // namespace tessvar
