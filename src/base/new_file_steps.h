#pragma once
// The platform steps under replaceFileWhole; each platform's new_file source defines them.

#include "base/expected.h"
#include "base/text.h"

namespace tessvar::new_file_steps {

// The folder part of `path` with its last separator; empty for a bare name. Any thread.
Text folderPartOf(const Text& path);

// Renames the written file `part` over `path`; on failure removes `part` and gives the
// system's reason. Any thread.
Expected<void> movePartOver(const Text& part, const Text& path);

// The failure told when every name tried for the part was taken. Any thread.
Failure namesTaken();

}  // namespace tessvar::new_file_steps
