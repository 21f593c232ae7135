/*
 * Picks the log folder by trying to make a file, the program's own folder first.
 */
#include "base/log_directory.h"

#include "base/new_file.h"

namespace tessvar {

Text logDirectoryFor(const Text& programFolder, const Text& documentsFolder) {
  if (probeNewFileIn(programFolder)) return programFolder;
  // An empty name is not probed: on POSIX the probe would land in the root folder.
  if (!documentsFolder.empty() && probeNewFileIn(documentsFolder)) return documentsFolder;
  return programFolder;
}

Text logDirectory() { return logDirectoryFor(programDirectory(), userDocumentsDirectory()); }

}  // namespace tessvar
