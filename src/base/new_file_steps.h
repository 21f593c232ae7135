#pragma once
// The platform steps under replaceFileWhole; each platform's new_file source defines them.

#include <string_view>

#include "base/expected.h"
#include "base/new_file.h"
#include "base/text.h"

namespace tessvar::new_file_steps {

// The file that replacing `path` must replace: the final target of a symbolic link (the link
// stays a link), else `path` itself; a chain of links that loops is a failure. Any thread.
Expected<Text> replacedTarget(const Text& path);

// True when `target` is a file with other names (hard links), which a rename over it would
// part from the new text. Any thread.
bool sharedByLinks(const Text& target);

// Rewrites the file `target` in place, so every name of it shows `bytes`; room for them is
// taken first where the file system allows, and a failed write puts the old bytes back. Any
// thread.
Expected<void> rewriteInPlace(const Text& target, std::string_view bytes);

// Writes the new file `part` that will replace `target`: while it is written only its owner may
// read it, when `target` exists (its readers may be fewer than a new file's). Any thread.
Expected<void, NewFileFailure> writePart(const Text& part, std::string_view bytes,
                                         const Text& target);

// The folder part of `path` with its last separator; empty for a bare name. Any thread.
Text folderPartOf(const Text& path);

// Renames the written file `part` over `path`, giving it first the mode, owner and group of
// the file it replaces where the system allows; on failure removes `part` and gives the
// system's reason. Any thread.
Expected<void> movePartOver(const Text& part, const Text& path);

// The failure told when every name tried for the part was taken. Any thread.
Failure namesTaken();

}  // namespace tessvar::new_file_steps
