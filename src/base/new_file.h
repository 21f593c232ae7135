#pragma once
// Files this program writes: created new, never replacing another file.

#include <string_view>

#include "base/expected.h"
#include "base/text.h"

namespace tessvar {

// How a new file failed to be written: what is left of it tells the caller what to say.
enum class NewFileTrouble {
  NameTaken,    // another file has the name: nothing was touched
  Failed,       // not created: nothing is left
  PartRemoved,  // created but not written whole; the part written has been removed
  PartLeft      // created but not written whole, and the part could not be removed
};

// A new file not written: how, and the system's code and reason.
struct NewFileFailure {
  NewFileTrouble trouble = NewFileTrouble::Failed;
  Failure failure;
  bool operator==(const NewFileFailure&) const = default;
};

// Creates `path` only if no file has that name, writes `bytes` whole and closes it; else how
// it failed, with the system's reason. Any thread.
Expected<void, NewFileFailure> writeNewFile(const Text& path, std::string_view bytes);

// Writes `bytes` to `path` whole or not at all: a new file is written beside it and renamed
// over it, so a reader meets the old file or the new one, and a failure leaves no file of its
// own (and an existing one as it was). Any thread.
Expected<void> replaceFileWhole(const Text& path, std::string_view bytes);

// The folder that holds this program's executable, without a trailing separator. Any thread.
Text programDirectory();

// Done when a new file can be made in `directory` now (a probe file is made there and removed),
// else the system's reason why not. Any thread.
Expected<void> probeNewFileIn(const Text& directory);

// The user's own documents folder (Documents on Windows, the home folder elsewhere), without a
// trailing separator; empty when the system names none. Any thread.
Text userDocumentsDirectory();

// The system's text for the last error of this thread. Any thread.
Text lastSystemErrorText();

// The last error of this thread, code and text. Any thread.
Failure lastSystemFailure();

}  // namespace tessvar
