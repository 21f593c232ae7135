#pragma once
// Small files read whole in batches and hashed many at a time in vector lanes, with the same
// checks as a file read alone.

#include <functional>
#include <span>
#include <vector>

#include "reading/small_file_batch.h"
#include "scan/file_facts.h"
#include "scan/file_hasher.h"

namespace tessvar {

// Files up to this size go through the batches.
inline constexpr std::int64_t kSmallFileSize = 64 * 1024;

// One per hashing thread. Used by that thread.
class SmallFileHasher {
 public:
  // `reading`: whether the batches may use io_uring. The hashing thread.
  explicit SmallFileHasher(BatchReading reading = BatchReading::fastest);

  // Hashes the files of `paths`, each no larger than kSmallFileSize by its `facts`, as `wanted`
  // says; results in the same order. A file that the batch cannot read cleanly (it failed, or
  // grew past the limit) is read alone by `single`, so its failure is told as precisely as
  // there. `readsDone`, when given, is called once the files are read and before they are
  // hashed.
  std::vector<FileHash> hash(std::span<const Text> paths, std::span<const FileFacts> facts,
                             DigestsWanted wanted, FileHasher& single,
                             const std::function<void()>& readsDone = nullptr);

 private:
  SmallFileBatch batch_;
};

}  // namespace tessvar
