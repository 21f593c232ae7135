#include "digest/file_digest.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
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

// Hands every chunk that `readChunk` gives to the hash object until it gives none; false when
// a read or a hash update fails. `readChunk(buffer, size)` returns the count read or nothing.
template <typename ReadChunk>
bool hashChunks(ReadChunk readChunk, std::int64_t length, CryptoProvider& provider,
                CryptoProvider::Handle hash, ProgressBar* progressBar, std::int32_t chunkSize) {
  if (chunkSize <= 0) return true;
  std::int64_t bytesHashed = 0;
  for (;;) {
    const std::optional<std::pair<const std::uint8_t*, std::size_t>> chunk =
        readChunk(static_cast<std::size_t>(chunkSize));
    if (!chunk) return false;
    if (chunk->second == 0) return true;
    if (!provider.hashData(hash, chunk->first, static_cast<std::uint32_t>(chunk->second))) {
      return false;
    }
    bytesHashed += static_cast<std::int64_t>(chunk->second);
    if (progressBar != nullptr) progressBar->setPosition(truncatedPercent(bytesHashed, length));
  }
}

// Hashes the whole file; false when it cannot be opened, read or hashed to its end.
bool hashWholeFile(const Text& filePath, CryptoProvider& provider, CryptoProvider::Handle hash,
                   ProgressBar* progressBar, std::int32_t chunkSize) {
  ReadOnlyFile file(filePath);
  if (!file.isOpen()) return false;
  // The length only scales the progress, so it is taken only when there is a bar to move.
  const std::int64_t length = progressBar != nullptr ? file.length().value_or(0) : 0;
  std::uint8_t* buffer = chunkSize > 0 ? chunkBuffer(static_cast<std::size_t>(chunkSize)) : nullptr;
  const auto readChunk =
      [&](std::size_t size) -> std::optional<std::pair<const std::uint8_t*, std::size_t>> {
    const auto got = file.read(buffer, size);
    if (!got) return std::nullopt;
    return std::make_pair(static_cast<const std::uint8_t*>(buffer), *got);
  };
  return hashChunks(readChunk, length, provider, hash, progressBar, chunkSize);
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

// Acquires the provider and a hash object, lets `hashAll` feed it, and reads the digest out;
// the empty text when any step fails. Every handle is released on every road out.
template <typename HashAll>
Text digestWithProvider(std::uint32_t algorithm, CryptoProvider& provider, HashAll hashAll) {
  CryptoProvider::Handle context = 0;
  if (!provider.acquireContext(&context)) return Text();
  CryptoProvider::Handle hash = 0;
  if (!provider.createHash(context, algorithm, &hash)) {
    provider.releaseContext(context);
    return Text();
  }
  Text result;
  if (hashAll(hash)) result = readDigest(provider, hash);
  provider.destroyHash(hash);
  provider.releaseContext(context);
  return result;
}

}  // namespace

Text digestFileWithProvider(const Text& filePath, std::uint32_t algorithm, ProgressBar* progressBar,
                            std::int32_t chunkSize, CryptoProvider& provider) {
  return digestWithProvider(algorithm, provider, [&](CryptoProvider::Handle hash) {
    return hashWholeFile(filePath, provider, hash, progressBar, chunkSize);
  });
}

Text digestBytesWithProvider(std::string_view bytes, std::uint32_t algorithm,
                             ProgressBar* progressBar, std::int32_t chunkSize,
                             CryptoProvider& provider) {
  return digestWithProvider(algorithm, provider, [&](CryptoProvider::Handle hash) {
    std::size_t position = 0;
    const auto readChunk =
        [&](std::size_t size) -> std::optional<std::pair<const std::uint8_t*, std::size_t>> {
      const std::size_t take = std::min(size, bytes.size() - position);
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data()) + position;
      position += take;
      return std::make_pair(data, take);
    };
    return hashChunks(readChunk, static_cast<std::int64_t>(bytes.size()), provider, hash,
                      progressBar, chunkSize);
  });
}

}  // namespace tessvar
