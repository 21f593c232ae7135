/*
 * Reads the input once in chunks, counting and hashing as it goes, and builds a local record that
 * replaces the caller's only after every step has worked. A failed read or a wanted digest that is
 * missing returns its reason before that. Empty input is no failure: it gives size 0 and the
 * digests of no bytes.
 */
#include "cli/standard_input_row.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "digest/chunk_digests.h"

namespace tessvar::cli {
namespace {

constexpr std::size_t kChunk = 1024 * 1024;

}  // namespace

std::optional<Text> readStandardInputRecord(const ConsoleOptions& options, FileRecord& record) {
  // Through the engine's own chunk digests, so that a digest that is off is never computed here
  // either.
  DigestKindSet wanted;
  if (options.md5) wanted.add(DigestKind::md5);
  if (options.sha1) wanted.add(DigestKind::sha1);
  if (options.sha256) wanted.add(DigestKind::sha256);
  ChunkDigests digests;
  digests.begin(wanted);
  std::vector<char> buffer(kChunk);
  std::int64_t size = 0;
  for (;;) {
    // Cleared so that an older error is not reported for this read; if it is still 0 after a
    // failure, EIO is used.
    errno = 0;
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stdin);
    if (got > 0) digests.update(buffer.data(), got);
    size += static_cast<std::int64_t>(got);
    // fread returns short only at the end or on an error, and ferror tells which. Input of exactly
    // one chunk takes a second read, which gets 0.
    if (got < buffer.size()) break;
  }
  if (std::ferror(stdin)) {
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(stdin);
    return Text(std::strerror(error));
  }
  std::clearerr(stdin);  // a later "-" reads on from here, and finds the end at once
  FileRecord made;
  // finish gives nothing for an unwanted kind as well as a failed one, so the checks below ask the
  // options first.
  for (DigestKind kind : kEveryDigestKind) made.digest(kind) = digests.finish(kind);
  if (options.md5 && !made.digest(DigestKind::md5)) {
    return Text("the MD5 digest could not be computed");
  }
  if (options.sha1 && !made.digest(DigestKind::sha1)) {
    return Text("the SHA-1 digest could not be computed");
  }
  if (options.sha256 && !made.digest(DigestKind::sha256)) {
    return Text("the SHA-256 digest could not be computed");
  }
  const StandardInputTime time = standardInputTime();
  made.path = "-";
  made.name = "-";
  made.size = size;
  made.modified = time.local;
  made.modifiedText = formatModifiedTime(time.local);
  made.modifiedAt = time.at;
  record = std::move(made);
  return std::nullopt;
}

}  // namespace tessvar::cli
