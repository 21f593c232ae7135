#pragma once
// One file read once, from one open handle, feeding every wanted digest; with the checks that the
// digests belong to the file whose facts the row shows.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/text.h"
#include "digest/digest_kind.h"
#include "scan/file_facts.h"

namespace tessvar {

// Which digests one read computes.
struct DigestsWanted {
  bool md5 = true;  // with the version text
  bool sha1 = true;
  bool sha256 = false;

  // The same wish as a set of kinds.
  DigestKindSet kinds() const {
    DigestKindSet set;
    if (md5) set.add(DigestKind::md5);
    if (sha1) set.add(DigestKind::sha1);
    if (sha256) set.add(DigestKind::sha256);
    return set;
  }
};

// What one read of a file gave.
struct FileHash {
  bool opened = false;
  Text openError;  // the system's reason when it could not be opened
  // The kinds this read was for (MD5 with the version); each computed or failed.
  DigestKindSet tried;
  Text version;
  // One slot per kind; empty when the kind was not tried or could not be computed.
  std::array<std::optional<DigestBytes>, kDigestKindCount> digests;
  // Why no digest is given although the file opened; nothing when all went well.
  std::optional<Text> failure;
  std::int64_t bytesRead = 0;
  std::int64_t lengthAtOpen = 0;  // the open file's length before the first read

  const std::optional<DigestBytes>& digest(DigestKind kind) const {
    return digests[static_cast<std::size_t>(kind)];
  }
  std::optional<DigestBytes>& digest(DigestKind kind) {
    return digests[static_cast<std::size_t>(kind)];
  }
};

// Tells how far a read has come (bytes so far) and the version text, which is known from the
// first chunk on; called on the reading thread.
using ReadProgress = std::function<void(std::int64_t bytes, const Text& version)>;

// The tools of one hashing thread, reused for every file it reads. Used by one thread.
class FileHasher {
 public:
  // `chunkSize`: bytes per read. `mayUseSecondThread`: a big file's MD5 may run on a thread of
  // its own beside the read and the SHA digests.
  FileHasher(std::size_t chunkSize, bool mayUseSecondThread);
  ~FileHasher();
  FileHasher(const FileHasher&) = delete;
  FileHasher& operator=(const FileHasher&) = delete;

  // Reads the file at `path`, whose facts were just taken, once to its end and computes what
  // `wanted` asks; stops early (as a read error) when `cancelled` turns true. The calling
  // thread.
  FileHash hash(const Text& path, const FileFacts& facts, DigestsWanted wanted,
                const ReadProgress& progress, const std::atomic<bool>* cancelled);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A test's view of every read: called with the path before the open (bytes -1) and after each
// chunk with the bytes read so far, on the reading thread; false makes that read fail.
using ReadHook = std::function<bool(const Text& path, std::int64_t bytes)>;

// Whether a test installed a hook. Any thread.
bool readHookInstalled();

// Runs the installed hook, if any; true when there is none. Any thread.
bool readHookAllows(const Text& path, std::int64_t bytes);

// Installs `hook` for every hasher (an empty one removes it). Tests only, with no scan running.
void setReadHookForTests(ReadHook hook);

// Files from this size on use two threads when a hasher may.
inline constexpr std::int64_t kTwoThreadFileSize = 32 * 1024 * 1024;

}  // namespace tessvar
