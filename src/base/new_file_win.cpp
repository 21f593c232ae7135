/*
 * Creates files so that a failed write can be told apart from a name already in use, and swaps a
 * finished part file over the file it replaces. Failures take their code and text from the
 * thread's last error, so each is captured before another system call can overwrite it. A
 * replacement runs in two steps: writePart creates the part through writeNewFile, then
 * movePartOver puts it in place or deletes it.
 */
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <utility>

#include "base/code_page.h"
#include "base/new_file.h"
#include "base/new_file_steps.h"

namespace tessvar {

// Reads the last error before anything else, then strips the line break that system messages end
// with, so the text can stand inside a longer sentence.
Text lastSystemErrorText() {
  const DWORD error = GetLastError();
  char* message = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in `message`, hence the
  // cast. IGNORE_INSERTS leaves marks such as %1 as they are, since no arguments are passed.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPSTR>(&message), 0, nullptr);
  Text text =
      length > 0 && message != nullptr ? Text(message, length) : "error " + std::to_string(error);
  // The system's buffer is freed after `text` has taken its copy.
  if (message != nullptr) LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The code is taken first because formatting the text makes system calls that may change the last
// error.
Failure lastSystemFailure() {
  const DWORD code = GetLastError();
  Text reason = lastSystemErrorText();
  return {static_cast<int>(code), std::move(reason)};
}

Expected<void, NewFileFailure> writeNewFile(const Text& path, std::string_view bytes) {
  // CREATE_NEW checks for the name and creates the file in one step, so an existing file is not
  // touched. The deletion further down therefore concerns a file that this call made.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const Failure failure = lastSystemFailure();
    const DWORD error = static_cast<DWORD>(failure.code);
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
      return Unexpected{NewFileFailure{NewFileTrouble::NameTaken, failure}};
    return Unexpected{NewFileFailure{NewFileTrouble::Failed, failure}};
  }
  std::size_t done = 0;
  bool ok = true;
  Failure failure;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    // WriteFile counts in a DWORD, so large inputs go out in pieces of at most 1 GiB: 2.5 GiB
    // takes writes of 1, 1 and 0.5 GiB.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(file, bytes.data() + done, piece, &wrote, nullptr) || wrote == 0) {
      ok = false;
      failure = lastSystemFailure();
      break;
    }
    done += wrote;
  }
  // The handle is closed whether or not the writes succeeded, and before the deletion below. A
  // failed close counts as a failed write, but does not replace an earlier reason.
  if (!CloseHandle(file) && ok) {
    ok = false;
    failure = lastSystemFailure();
  }
  if (!ok) {
    const bool removed = DeleteFileA(path.c_str()) != 0;
    return Unexpected{NewFileFailure{
        removed ? NewFileTrouble::PartRemoved : NewFileTrouble::PartLeft, std::move(failure)}};
  }
  return {};
}

namespace new_file_steps {

// Links to files are rare here and a replacement parts them, as a rename does.
Expected<Text> replacedTarget(const Text& path) { return path; }

bool sharedByLinks(const Text&) { return false; }

// Sets the last error itself so that the failure carries the system's own code and wording.
Expected<void> rewriteInPlace(const Text&, std::string_view) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return Unexpected{lastSystemFailure()};
}

Expected<void, NewFileFailure> writePart(const Text& part, std::string_view bytes, const Text&) {
  return writeNewFile(part, bytes);
}

Text folderPartOf(const Text& path) {
  // The folder part ends at the last separator that is a character of its own: a double-byte
  // character's trail byte may be a backslash.
  const CodePage& codePage = CodePage::system();
  // Stays 0 for a bare name, which gives an empty folder part. "C:\dir\a.txt" ends at 7 and gives
  // "C:\dir\", while "C:a.txt" ends at 2 and gives "C:".
  std::size_t folderEnd = 0;
  for (std::size_t pos = 0; pos < path.size(); pos += codePage.charLength(path, pos)) {
    if (path[pos] == '\\' || path[pos] == '/' || path[pos] == ':') folderEnd = pos + 1;
  }
  return path.substr(0, folderEnd);
}

Expected<void> movePartOver(const Text& part, const Text& path) {
  // ReplaceFile gives the new text the replaced file's protection and attributes; where it
  // cannot (another file system, a file it cannot merge), the plain rename still replaces it.
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
      ReplaceFileA(path.c_str(), part.c_str(), nullptr,
                   REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                   nullptr)) {
    return {};
  }
  if (MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  // Kept before the deletion, which could overwrite the last error.
  const Failure failure = lastSystemFailure();
  DeleteFileA(part.c_str());
  return Unexpected{failure};
}

Failure namesTaken() {
  SetLastError(ERROR_FILE_EXISTS);
  return lastSystemFailure();
}

}  // namespace new_file_steps

Expected<void> probeNewFileIn(const Text& directory) {
  char probe[MAX_PATH];
  // A unique number of 0 makes the system create the file, not just invent a name, so success
  // proves that the folder takes new files.
  if (GetTempFileNameA(directory.c_str(), "tsv", 0, probe) == 0) {
    return Unexpected{lastSystemFailure()};
  }
  DeleteFileA(probe);
  return {};
}

Text userDocumentsDirectory() {
  char folder[MAX_PATH];
  if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
    return {};
  return folder;
}

Text programDirectory() {
  char buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  // A result as long as the buffer means that the path was cut short, so it is given up for the
  // current directory.
  if (length == 0 || length >= sizeof buffer) return ".";
  const Text path(buffer, length);
  const std::size_t slash = path.find_last_of('\\');
  return slash == Text::npos ? Text(".") : path.substr(0, slash);
}

}  // namespace tessvar
