#include "scan/file_hasher.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/ui_text.h"
#include "digest/chunk_digests.h"
#include "reading/read_only_file.h"
#include "scan/com_scope.h"

namespace tessvar {
namespace {

constexpr std::size_t kRingChunks = 4;

ReadHook& readHook() {
  static ReadHook hook;
  return hook;
}

// Feeds a chunk to every wanted kind but MD5, which may have a thread of its own.
void updateAllButMd5(ChunkDigests& digests, const std::uint8_t* chunk, std::size_t size) {
  digests.update(DigestKind::sha1, chunk, size);
  digests.update(DigestKind::sha256, chunk, size);
}

// How a read of a file ended.
enum class ReadEnd { whole, failed, grewPastLength };

// The read is trusted only when the open file kept its identity, length, last write and last
// change from the facts' lookup to the last read, and gave exactly the bytes its length
// promised; on a file system whose sizes promise nothing (procfs, sysfs), what a read to the
// end gave is the file.
bool changedWhileRead(const FileFacts& facts, const std::optional<FileState>& before,
                      const std::optional<FileState>& after, std::int64_t bytesRead,
                      ReadOnlyFile& file) {
  if (!before || !after) return true;
  if (!before->sameAs(*after) || !facts.state.sameAs(*before)) return true;
  return bytesRead != before->size && !file.sizeIsNotLength();
}

}  // namespace

struct FileHasher::Impl {
  Impl(std::size_t chunk, bool twoThreads)
      : chunkSize(chunk), mayUseSecondThread(twoThreads), buffer(new std::uint8_t[chunk]) {}

  std::string_view bytes(const std::uint8_t* data, std::size_t size) const {
    return std::string_view(reinterpret_cast<const char*>(data), size);
  }

  // Reads chunk after chunk into `into(k)`; hands each to `take`; failed on a read error or a
  // cancel. `into` and `take` see the chunks in order; the first also gives the version. The
  // reads stop at `length` (the looked-up size) plus one byte that tells a file that grew,
  // whose result is known at once; only a file system whose sizes promise nothing is read on
  // to its end.
  template <typename Into, typename Take>
  ReadEnd readAll(ReadOnlyFile& file, const Text& path, std::int64_t length, DigestsWanted wanted,
                  FileHash& out, const ReadProgress& progress, const std::atomic<bool>* cancelled,
                  Into into, Take take) {
    for (std::size_t k = 0;; ++k) {
      std::uint8_t* chunk = into(k);
      if (chunk == nullptr) return ReadEnd::failed;
      std::size_t want = chunkSize;
      if (length >= 0) {
        want = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(chunkSize),
                                                               length - out.bytesRead + 1));
      }
      const std::optional<std::size_t> got = file.read(chunk, want);
      if (k == 0 && wanted.md5) {
        out.version = queryFileVersion(path, file, bytes(chunk, got.value_or(0)));
      }
      if (!got) return ReadEnd::failed;
      if (*got == 0) return ReadEnd::whole;
      if (length >= 0 && out.bytesRead + static_cast<std::int64_t>(*got) > length) {
        if (!file.sizeIsNotLength()) return ReadEnd::grewPastLength;
        length = -1;
      }
      take(k, chunk, *got);
      out.bytesRead += static_cast<std::int64_t>(*got);
      if (!readHookAllows(path, out.bytesRead)) return ReadEnd::failed;
      if (progress) progress(out.bytesRead, out.version);
      if (cancelled != nullptr && cancelled->load(std::memory_order_relaxed)) {
        return ReadEnd::failed;
      }
    }
  }

  // One thread: each chunk goes to MD5, then to the SHA digests, while it is still in the
  // cache.
  ReadEnd hashOnOneThread(ReadOnlyFile& file, const Text& path, std::int64_t length,
                          DigestsWanted wanted, FileHash& out, const ReadProgress& progress,
                          const std::atomic<bool>* cancelled) {
    return readAll(
        file, path, length, wanted, out, progress, cancelled,
        [&](std::size_t) { return buffer.get(); },
        [&](std::size_t, const std::uint8_t* chunk, std::size_t size) {
          digests.update(chunk, size);
        });
  }

  // Two threads: this one reads and feeds the SHA digests (the processor's SHA instructions
  // make both together faster than MD5), a second one runs MD5 on the same chunks, passed
  // through a small ring of buffers.
  ReadEnd hashOnTwoThreads(ReadOnlyFile& file, const Text& path, std::int64_t length,
                           DigestsWanted wanted, FileHash& out, const ReadProgress& progress,
                           const std::atomic<bool>* cancelled) {
    if (ring.empty()) {
      for (std::size_t i = 0; i < kRingChunks; ++i) ring.emplace_back(new std::uint8_t[chunkSize]);
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::size_t> sizes(kRingChunks, 0);
    std::size_t published = 0;  // chunks handed to MD5
    std::size_t digested = 0;   // chunks MD5 has finished
    bool ended = false;
    std::thread md5Thread;
    const auto md5Work = [&] {
      for (std::size_t k = 0;; ++k) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return published > k || ended; });
        if (published <= k) return;
        lock.unlock();
        digests.update(DigestKind::md5, ring[k % kRingChunks].get(), sizes[k % kRingChunks]);
        lock.lock();
        digested = k + 1;
        changed.notify_all();
      }
    };
    try {
      md5Thread = std::thread(md5Work);
    } catch (const std::system_error&) {
      // No second thread to be had: MD5 beside the SHA digests on this one.
      return hashOnOneThread(file, path, length, wanted, out, progress, cancelled);
    }
    const ReadEnd end = readAll(
        file, path, length, wanted, out, progress, cancelled,
        [&](std::size_t k) {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return k < digested + kRingChunks; });
          return ring[k % kRingChunks].get();
        },
        [&](std::size_t k, const std::uint8_t* chunk, std::size_t size) {
          {
            std::lock_guard lock(mutex);
            sizes[k % kRingChunks] = size;
            published = k + 1;
          }
          changed.notify_all();
          updateAllButMd5(digests, chunk, size);
        });
    {
      std::lock_guard lock(mutex);
      ended = true;
    }
    changed.notify_all();
    md5Thread.join();
    return end;
  }

  std::size_t chunkSize;
  bool mayUseSecondThread;
  std::unique_ptr<std::uint8_t[]> buffer;
  std::vector<std::unique_ptr<std::uint8_t[]>> ring;
  // Kept from file to file, so that the backend sets up its contexts once per thread.
  ChunkDigests digests;
  // The version reader of Windows needs COM on the reading thread.
  ComScope com;
};

void setReadHookForTests(ReadHook hook) { readHook() = std::move(hook); }

bool readHookInstalled() { return static_cast<bool>(readHook()); }

bool readHookAllows(const Text& path, std::int64_t bytes) {
  return !readHook() || readHook()(path, bytes);
}

FileHasher::FileHasher(std::size_t chunkSize, bool mayUseSecondThread)
    : impl_(std::make_unique<Impl>(chunkSize, mayUseSecondThread)) {}

FileHasher::~FileHasher() = default;

FileHash FileHasher::hash(const Text& path, const FileFacts& facts, DigestsWanted wanted,
                          const ReadProgress& progress, const std::atomic<bool>* cancelled) {
  FileHash out;
  out.tried = wanted.kinds();
  readHookAllows(path, -1);
  ReadOnlyFile file(path, FileOpening::scannedFile);
  if (file.notRegularFile()) {
    // The path named a regular file when it was looked up: something else took its place.
    out.opened = true;
    out.failure = uiText(UiText::ReasonReplacedWhileRead);
    return out;
  }
  if (!file.isOpen()) {
    out.openError = file.openError();
    if (wanted.md5) out.version = queryFileVersion(path, file, std::string_view());
    return out;
  }
  out.opened = true;
  file.expectLength(facts.size);
  const std::optional<FileState> before = file.state();
  out.lengthAtOpen = before ? before->size : facts.size;
  if (before && !before->sameFile(facts.state)) {
    out.failure = uiText(UiText::ReasonReplacedWhileRead);
    return out;
  }
  // Half-written bytes would pass every later check when the writer keeps the length and puts
  // the time back, so a file that another program holds open for writing is not read.
  if (file.othersWriting()) {
    out.failure = uiText(UiText::ReasonOthersWriting);
    return out;
  }
  impl_->digests.begin(wanted.kinds());
  const bool twoThreads = wanted.md5 && (wanted.sha1 || wanted.sha256) &&
                          impl_->mayUseSecondThread && out.lengthAtOpen >= kTwoThreadFileSize;
  const std::int64_t length = facts.size;
  const ReadEnd end =
      twoThreads ? impl_->hashOnTwoThreads(file, path, length, wanted, out, progress, cancelled)
                 : impl_->hashOnOneThread(file, path, length, wanted, out, progress, cancelled);
  if (end == ReadEnd::failed) {
    out.failure = uiText(UiText::ReasonReadError);
    return out;
  }
  if (end == ReadEnd::grewPastLength) {
    out.failure = uiText(UiText::ReasonChangedWhileRead);
    return out;
  }
  const std::optional<FileState> after = file.state();
  // The path must still name the file that was read, or the row would give its digest to
  // another file.
  if (!file.stillNamedBy(path)) {
    out.failure = uiText(UiText::ReasonReplacedWhileRead);
  } else if (changedWhileRead(facts, before, after, out.bytesRead, file)) {
    out.failure = uiText(UiText::ReasonChangedWhileRead);
  } else {
    for (DigestKind kind : kEveryDigestKind) {
      if (!wanted.kinds().has(kind)) continue;
      out.digest(kind) = impl_->digests.finish(kind);
      // A backend that failed on the way gives no digest rather than one of part of the file.
      if (!out.digest(kind)) out.failure = uiText(UiText::ReasonCannotBeRead);
    }
  }
  return out;
}

}  // namespace tessvar
