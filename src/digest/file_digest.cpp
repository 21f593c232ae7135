#include "digest/file_digest.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "base/percent.h"
#include "base/read_only_file.h"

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

// Hands every chunk that `readChunk` gives to the stream until it gives none; false when a read
// or the stream fails, which ends the reading at once. `readChunk(size)` returns the bytes read
// (none at the end) or nothing on failure.
template <typename ReadChunk>
bool hashChunks(ReadChunk readChunk, std::int64_t length, DigestStream& stream,
                ProgressBar* progressBar, std::int32_t chunkSize) {
  if (chunkSize <= 0) return true;
  std::int64_t bytesHashed = 0;
  for (;;) {
    const std::optional<std::pair<const std::uint8_t*, std::size_t>> chunk =
        readChunk(static_cast<std::size_t>(chunkSize));
    if (!chunk) return false;
    if (chunk->second == 0) return true;
    stream.update(chunk->first, chunk->second);
    if (!stream.good()) return false;
    bytesHashed += static_cast<std::int64_t>(chunk->second);
    if (progressBar != nullptr) progressBar->setPosition(truncatedPercent(bytesHashed, length));
  }
}

// Hashes the whole file; false when it cannot be opened or read to its end.
bool hashWholeFile(const Text& filePath, DigestStream& stream, ProgressBar* progressBar,
                   std::int32_t chunkSize) {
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
  return hashChunks(readChunk, length, stream, progressBar, chunkSize);
}

// Begins a stream of the algorithm's kind, lets `hashAll` feed it and reads the digest out; the
// empty text when the algorithm is unknown or any step fails. The stream, and with it every
// handle of the backend, is released on every road out.
template <typename HashAll>
Text digestWithBackend(std::uint32_t algorithm, DigestBackend& backend, HashAll hashAll) {
  const std::optional<DigestKind> kind = digestKindOfAlgorithm(algorithm);
  if (!kind) return Text();
  DigestStream stream(*kind, backend);
  if (!hashAll(stream)) return Text();
  const std::optional<DigestBytes> digest = stream.finish();
  return digest ? digest->hex() : Text();
}

}  // namespace

Text digestFileWithProvider(const Text& filePath, std::uint32_t algorithm, ProgressBar* progressBar,
                            std::int32_t chunkSize, DigestBackend& backend) {
  return digestWithBackend(algorithm, backend, [&](DigestStream& stream) {
    return hashWholeFile(filePath, stream, progressBar, chunkSize);
  });
}

Text digestBytesWithProvider(std::string_view bytes, std::uint32_t algorithm,
                             ProgressBar* progressBar, std::int32_t chunkSize,
                             DigestBackend& backend) {
  return digestWithBackend(algorithm, backend, [&](DigestStream& stream) {
    std::size_t position = 0;
    const auto readChunk =
        [&](std::size_t size) -> std::optional<std::pair<const std::uint8_t*, std::size_t>> {
      const std::size_t take = std::min(size, bytes.size() - position);
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data()) + position;
      position += take;
      return std::make_pair(data, take);
    };
    return hashChunks(readChunk, static_cast<std::int64_t>(bytes.size()), stream, progressBar,
                      chunkSize);
  });
}

}  // namespace tessvar
