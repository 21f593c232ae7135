#pragma once
// The files beneath a folder, for ffp -r: each folder's entries in name order, depth first;
// links to folders are not followed, and a folder swapped for a link or for another folder
// while the walk goes is not entered, nor opened again. A tree of any depth takes a few open
// folders only.

#include "base/text.h"
#include "cli/path_operands.h"

namespace tessvar::cli {

// Appends the files beneath `folder` (a path the user named; a link there is followed) to
// `out`, each with the file its folder's listing found where the platform can tell. Main
// thread.
void walkFolder(const Text& folder, ExpandedPaths& out);

}  // namespace tessvar::cli
