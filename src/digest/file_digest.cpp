#include "digest/file_digest.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/percent.h"
#include "base/read_only_file.h"
#include "digest/hex_pairs.h"

namespace tessvar {
namespace {

// One chunk buffer per thread, grown once and reused by every call on that thread.
std::uint8_t* chunkBuffer(std::size_t size) {
  thread_local std::unique_ptr<std::uint8_t[]> buffer;
  thread_local std::size_t capacity = 0;
  if (capacity < size) {
    buffer.reset(new std::uint8_t[size]);
    capacity = size;
  }
  return buffer.get();
}

// Hashes the whole file; false when it cannot be opened, read or hashed to its end.
bool hashWholeFile(const Text& filePath, CryptoProvider& provider, CryptoProvider::Handle hash,
                   ProgressBar* progressBar, std::int32_t chunkSize) {
  ReadOnlyFile file(filePath);
  if (!file.isOpen()) return false;
  const std::int64_t fileLength = file.length().value_or(0);
  if (chunkSize <= 0) return true;
  std::uint8_t* buffer = chunkBuffer(static_cast<std::size_t>(chunkSize));
  std::int64_t bytesHashed = 0;
  for (;;) {
    const auto got = file.read(buffer, static_cast<std::size_t>(chunkSize));
    if (!got) return false;
    if (*got == 0) return true;
    if (!provider.hashData(hash, buffer, static_cast<std::uint32_t>(*got))) return false;
    bytesHashed += static_cast<std::int64_t>(*got);
    if (progressBar != nullptr) progressBar->setPosition(truncatedPercent(bytesHashed, fileLength));
  }
}

// The digest value of the hash object, or the empty text.
Text readDigest(CryptoProvider& provider, CryptoProvider::Handle hash) {
  std::uint32_t hashSize = 0;
  provider.getHashSize(hash, &hashSize);
  if (hashSize == 0) return Text();
  std::vector<std::uint8_t> digest(hashSize, 0);
  if (!provider.getHashValue(hash, digest.data(), &hashSize)) return Text();
  return formatHexPairs(digest.data(), std::min<std::size_t>(hashSize, digest.size()));
}

}  // namespace

Text digestFileWithProvider(const Text& filePath, std::uint32_t algorithm,
                            ProgressBar* progressBar, std::int32_t chunkSize,
                            CryptoProvider& provider) {
  CryptoProvider::Handle context = 0;
  if (!provider.acquireContext(&context)) return Text();
  CryptoProvider::Handle hash = 0;
  if (!provider.createHash(context, algorithm, &hash)) {
    provider.releaseContext(context);
    return Text();
  }
  Text result;
  if (hashWholeFile(filePath, provider, hash, progressBar, chunkSize)) {
    result = readDigest(provider, hash);
  }
  provider.destroyHash(hash);
  provider.releaseContext(context);
  return result;
}

}  // namespace tessvar
