// Reads every regular file of a folder whole through SmallFileBatch, in batches of 64, and
// optionally hashes each batch with both digests; prints how many files were read. Run under
// `strace -c -f` (bench/small_file_syscalls.sh) to count the system calls per file, or under
// hyperfine to time the batched road (io_uring, lanes) against the plain one (plain calls, one
// stream per file).
// Usage: small_file_read FOLDER [plain] [lanes|single]

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "digest/digest_stream.h"
#include "digest/md5_context.h"
#include "digest/message_digests.h"
#include "reading/small_file_batch.h"

namespace {

using namespace tessvar;

enum class Hashing { none, lanes, single };

// Both digests of every file read, the way the mode asks; returns a byte of them all so that
// nothing is optimised away.
unsigned hashBatch(std::span<const SmallFileRead> files, Hashing hashing) {
  std::vector<std::string_view> messages;
  for (const SmallFileRead& file : files) {
    if (file.status == SmallFileStatus::read) messages.push_back(file.bytes);
  }
  unsigned mix = 0;
  if (hashing == Hashing::lanes) {
    std::vector<Md5Digest> md5(messages.size());
    std::vector<Sha1Digest> sha1(messages.size());
    md5Messages(messages, md5);
    sha1Messages(messages, sha1);
    for (std::size_t i = 0; i < messages.size(); ++i) mix ^= md5[i][0] ^ sha1[i][0];
  } else if (hashing == Hashing::single) {
    Md5Context context;
    for (std::string_view message : messages) {
      context.reset();
      context.updateBytes(message);
      context.finish();
      mix ^= static_cast<unsigned char>(context.hexText()[0]);
      mix ^= static_cast<unsigned char>(digestOf(DigestKind::sha1, message)->hex()[0]);
    }
  }
  return mix;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: small_file_read FOLDER [plain] [lanes|single]\n");
    return 2;
  }
  bool plain = false;
  Hashing hashing = Hashing::none;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "plain") == 0) plain = true;
    if (std::strcmp(argv[i], "lanes") == 0) hashing = Hashing::lanes;
    if (std::strcmp(argv[i], "single") == 0) hashing = Hashing::single;
  }
  std::vector<Text> paths;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (entry.is_regular_file()) paths.push_back(entry.path().string());
  }
  SmallFileBatch batch(256 * 1024, plain ? BatchReading::plainCalls : BatchReading::fastest);
  std::size_t read = 0, bytes = 0;
  unsigned mix = 0;
  constexpr std::size_t kBatch = 64;
  for (std::size_t first = 0; first < paths.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, paths.size() - first);
    const auto files = batch.read(std::span<const Text>(paths).subspan(first, count));
    for (const SmallFileRead& file : files) {
      if (file.status == SmallFileStatus::read) {
        ++read;
        bytes += file.bytes.size();
      }
    }
    mix ^= hashBatch(files, hashing);
  }
  std::printf("%zu of %zu files read, %zu bytes, %s, %s (%u)\n", read, paths.size(), bytes,
              batch.usesIoUring() ? "io_uring" : "plain calls",
              std::string(simdLevelName(activeSimdLevel())).c_str(), mix);
  return read == paths.size() ? 0 : 1;
}
