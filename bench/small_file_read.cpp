// Reads every regular file of a folder whole through SmallFileBatch, in batches of 64, and
// prints how many were read; run under `strace -c -f` (bench/small_file_syscalls.sh) to count
// the system calls per file of the io_uring path and of the plain calls.
// Usage: small_file_read FOLDER [plain]

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/small_file_batch.h"

int main(int argc, char** argv) {
  using namespace tessvar;
  if (argc < 2) {
    std::fprintf(stderr, "usage: small_file_read FOLDER [plain]\n");
    return 2;
  }
  const bool plain = argc > 2 && std::strcmp(argv[2], "plain") == 0;
  std::vector<Text> paths;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (entry.is_regular_file()) paths.push_back(entry.path().string());
  }
  SmallFileBatch batch(256 * 1024, plain ? BatchReading::plainCalls : BatchReading::fastest);
  std::size_t read = 0, bytes = 0;
  constexpr std::size_t kBatch = 64;
  for (std::size_t first = 0; first < paths.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, paths.size() - first);
    for (const SmallFileRead& file :
         batch.read(std::span<const Text>(paths).subspan(first, count))) {
      if (file.status == SmallFileStatus::read) {
        ++read;
        bytes += file.bytes.size();
      }
    }
  }
  std::printf("%zu of %zu files read, %zu bytes, %s\n", read, paths.size(), bytes,
              batch.usesIoUring() ? "io_uring" : "plain calls");
  return read == paths.size() ? 0 : 1;
}
