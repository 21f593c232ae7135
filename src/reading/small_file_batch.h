#pragma once
// Many small files read whole with as few system calls as the platform allows: on Linux one
// io_uring submission opens, reads and closes a whole batch; elsewhere, or where the kernel or
// a sandbox refuses io_uring, the plain calls one file at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "reading/read_only_file.h"

namespace tessvar {

enum class SmallFileStatus {
  read,      // `bytes` is the whole file
  tooLarge,  // longer than the batch's limit: not read, for the streaming path
  failed,    // could not be opened or read; `error` says why
};

struct SmallFileRead {
  SmallFileStatus status = SmallFileStatus::failed;
  std::string_view bytes;  // valid until the next read of the same batch
  Text error;              // the system's reason, when failed
  // The file's state taken after the read, when read; nothing where it could not be taken.
  std::optional<FileState> stateAfter = std::nullopt;
  // False when, after the read, the path no longer named the file read.
  bool stillNamed = true;
  // True when the open saw another program holding the file open for writing (Windows).
  bool othersWriting = false;
};

enum class BatchReading {
  fastest,     // io_uring where the kernel grants it, else the plain calls
  plainCalls,  // the plain calls only (also when TESSVAR_IO_URING=off is set)
};

// One reader per thread, used only by the thread that made it (its ring serves that thread
// alone); its buffers are reused from batch to batch.
class SmallFileBatch {
 public:
  // Files up to `maxFileSize` bytes are read whole; longer ones are reported tooLarge. The
  // thread that will read with it.
  explicit SmallFileBatch(std::size_t maxFileSize, BatchReading reading = BatchReading::fastest);
  ~SmallFileBatch();
  SmallFileBatch(const SmallFileBatch&) = delete;
  SmallFileBatch& operator=(const SmallFileBatch&) = delete;

  // Reads every file of `paths` (system code page), results in the same order. The thread that
  // owns the batch.
  std::span<const SmallFileRead> read(std::span<const Text> paths);
  // True while the batch reads through io_uring. The owning thread.
  bool usesIoUring() const { return ring_ != nullptr; }
  // How many files so far went through the plain calls: all of them without a ring, else those
  // the ring could not read cleanly (failures, files that changed). The owning thread.
  std::size_t plainCallFiles() const { return plainCallFiles_; }

 private:
  struct Ring;

  // The platform's batched reading: opens the ring (nullptr when refused), reads files
  // [first, first + count) into their buffers (false when the ring failed as a whole: it is then
  // closed), closes it.
  static Ring* openRing(std::size_t slots);
  bool readWithRing(std::span<const Text> paths, std::size_t first, std::size_t count);
  static void closeRing(Ring* ring);

  // The plain calls for file `index`: open, read to the end, close.
  void readPlain(const Text& path, std::size_t index);
  char* bufferOf(std::size_t index) { return arena_.get() + index * (maxFileSize_ + 1); }

  std::size_t maxFileSize_;
  Ring* ring_ = nullptr;
  // maxFileSize_ + 1 bytes per file of the current batch, left unfilled: a file's page is
  // touched only when a read writes it.
  std::unique_ptr<char[]> arena_;
  std::size_t arenaFiles_ = 0;
  std::vector<SmallFileRead> results_;
  std::size_t plainCallFiles_ = 0;
};

}  // namespace tessvar
