#include "base/new_file.h"

#include <cstdio>
#include <random>

#include "base/new_file_steps.h"

namespace tessvar {

Expected<void> replaceFileWhole(const Text& path, std::string_view bytes) {
  const Expected<Text> resolved = new_file_steps::replacedTarget(path);
  if (!resolved) return Unexpected{resolved.error()};
  const Text& target = *resolved;
  // A rename would give the other names of a hard-linked file the old text.
  if (new_file_steps::sharedByLinks(target)) return new_file_steps::rewriteInPlace(target, bytes);
  const Text folder = new_file_steps::folderPartOf(target);
  std::random_device seed;
  std::mt19937 random(seed());
  // A name taken by another file is tried again with other letters; a few tries are plenty.
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const Text part = folder + ".tessvar-" + suffix + ".part";
    const Expected<void, NewFileFailure> written = new_file_steps::writePart(part, bytes, target);
    if (written) return new_file_steps::movePartOver(part, target);
    if (written.error().trouble == NewFileTrouble::NameTaken) continue;
    return Unexpected{written.error().failure};
  }
  return Unexpected{new_file_steps::namesTaken()};
}

}  // namespace tessvar
