/*
 * Opens a file for reading through the Win32 API and keeps its handle as an integer, with
 * INVALID_HANDLE_VALUE standing for closed. The constructor settles whether the object is open;
 * the length, state and read calls then work on that one handle. Both read paths pass an explicit
 * offset to ReadFile, so neither depends on the handle's current position. State comes from the
 * handle, so it describes the opened file even if its path now names another.
 */
#include <windows.h>

#include <algorithm>

#include "base/new_file.h"
#include "base/ui_text.h"
#include "reading/read_only_file.h"

namespace tessvar {
namespace {

HANDLE asHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// One ReadFile call takes at most a DWORD's worth.
constexpr std::size_t kMaxPiece = 1u << 30;

}  // namespace

ReadOnlyFile::ReadOnlyFile(const Text& path, FileOpening opening)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  if (path.empty()) return;
  const auto openShared = [&](DWORD share) {
    return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  };
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (opening == FileOpening::scannedFile) {
    // Denying writers fails while another program has the file open for writing, and keeps
    // one from starting while the file is read.
    file = openShared(FILE_SHARE_READ | FILE_SHARE_DELETE);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
      file = openShared(kShareAll);
      // True when sharing with writers got the file open after the stricter open was refused; a
      // second refusal makes it false and leaves the object closed.
      othersWritingAtOpen_ = file != INVALID_HANDLE_VALUE;
    }
  } else {
    file = openShared(kShareAll);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  if (!isOpen()) {
    // Fetched straight after the failed open, before another system call can replace the thread's
    // last error.
    openError_ = lastSystemErrorText();
    return;
  }
  if (opening == FileOpening::scannedFile && GetFileType(file) != FILE_TYPE_DISK) {
    // Devices and pipes can open without error, so the type is checked after the open. Resetting
    // the handle makes isOpen() false and keeps the destructor from closing it a second time.
    CloseHandle(file);
    handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    notRegularFile_ = true;
    openError_ = uiText(UiText::ReasonNotRegularFile);
  }
}

bool ReadOnlyFile::othersWriting() const { return othersWritingAtOpen_; }

bool ReadOnlyFile::sizeIsNotLength() const { return false; }

// Compares volume serial number and file index, so another hard link to the open file still counts
// as the same, while a new file put under the old name does not. Failure to open the path or to
// query either handle gives false.
bool ReadOnlyFile::stillNamedBy(const Text& path) const {
  if (!isOpen()) return false;
  // An open for no access at all touches neither the contents nor any other opener.
  HANDLE named =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION open{};
  BY_HANDLE_FILE_INFORMATION other{};
  const bool same = GetFileInformationByHandle(asHandle(handle_), &open) &&
                    GetFileInformationByHandle(named, &other) &&
                    open.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
                    open.nFileIndexHigh == other.nFileIndexHigh &&
                    open.nFileIndexLow == other.nFileIndexLow;
  CloseHandle(named);
  return same;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (isOpen()) CloseHandle(asHandle(handle_));
}

bool ReadOnlyFile::isOpen() const { return asHandle(handle_) != INVALID_HANDLE_VALUE; }

std::optional<std::int64_t> ReadOnlyFile::length() const {
  LARGE_INTEGER size{};
  if (!isOpen() || !GetFileSizeEx(asHandle(handle_), &size)) return std::nullopt;
  return static_cast<std::int64_t>(size.QuadPart);
}

std::optional<FileState> ReadOnlyFile::state() const {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!isOpen() || !GetFileInformationByHandle(asHandle(handle_), &info)) return std::nullopt;
  const auto high = [](DWORD h, DWORD l) {
    return (static_cast<std::uint64_t>(h) << 32) | static_cast<std::uint64_t>(l);
  };
  FILE_BASIC_INFO basic{};
  // The change time needs a second query; if that fails it is recorded as 0 and the rest of the
  // state is still returned.
  const std::int64_t changed =
      GetFileInformationByHandleEx(asHandle(handle_), FileBasicInfo, &basic, sizeof basic)
          ? static_cast<std::int64_t>(basic.ChangeTime.QuadPart)
          : 0;
  return FileState{static_cast<std::int64_t>(high(info.nFileSizeHigh, info.nFileSizeLow)),
                   static_cast<std::int64_t>(high(info.ftLastWriteTime.dwHighDateTime,
                                                  info.ftLastWriteTime.dwLowDateTime)),
                   changed, info.dwVolumeSerialNumber,
                   high(info.nFileIndexHigh, info.nFileIndexLow)};
}

// Reads at the position this object keeps rather than the handle's own: a positioned read
// elsewhere (the version reader's) moves the handle's position on a synchronous handle.
std::optional<std::size_t> ReadOnlyFile::readOnce(char* bytes, std::size_t size,
                                                  std::int64_t offset) {
  DWORD got = 0;
  const DWORD piece = static_cast<DWORD>(std::min(size, kMaxPiece));
  OVERLAPPED at{};
  const auto position = static_cast<std::uint64_t>(offset);
  // The 64-bit position travels in two halves: 5368709120 (5 GiB) gives OffsetHigh 1 and Offset
  // 1073741824.
  at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(position >> 32);
  if (!ReadFile(asHandle(handle_), bytes, piece, &got, &at)) {
    // A read that starts at or past the end can fail with this code; it becomes 0 bytes, leaving
    // nullopt for real errors.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return std::nullopt;
  }
  return static_cast<std::size_t>(got);
}

std::optional<std::size_t> ReadOnlyFile::readAt(std::int64_t offset, void* buffer,
                                                std::size_t size) {
  if (!isOpen() || offset < 0) return std::nullopt;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  // A 2.5 GiB request takes at least three calls, for 1 GiB, 1 GiB and 0.5 GiB. A result below
  // size means the end was reached; an error partway gives nullopt even if earlier pieces arrived.
  while (done < size) {
    OVERLAPPED at{};
    const auto position = static_cast<std::uint64_t>(offset) + done;
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(std::min(size - done, kMaxPiece));
    if (!ReadFile(asHandle(handle_), bytes + done, piece, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return std::nullopt;
    }
    // Without this, a successful read of nothing would repeat forever, as done would not grow.
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace tessvar
