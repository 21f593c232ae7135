#include "cli/standard_input_row.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "digest/digest_stream.h"

namespace tessvar::cli {
namespace {

constexpr std::size_t kChunk = 1024 * 1024;

}  // namespace

std::optional<Text> readStandardInputRecord(const ConsoleOptions& options, FileRecord& record) {
  std::optional<DigestStream> md5;
  if (options.md5) md5.emplace(DigestKind::md5);
  std::optional<DigestStream> sha1;
  if (options.sha1) sha1.emplace(DigestKind::sha1);
  std::optional<DigestStream> sha256;
  if (options.sha256) sha256.emplace(DigestKind::sha256);
  std::vector<char> buffer(kChunk);
  std::int64_t size = 0;
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stdin);
    if (md5) md5->update(buffer.data(), got);
    if (sha1) sha1->update(buffer.data(), got);
    if (sha256) sha256->update(buffer.data(), got);
    size += static_cast<std::int64_t>(got);
    if (got < buffer.size()) break;
  }
  if (std::ferror(stdin)) {
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(stdin);
    return Text(std::strerror(error));
  }
  std::clearerr(stdin);  // a later "-" reads on from here, and finds the end at once
  FileRecord made;
  if (md5) made.digest(DigestKind::md5) = md5->finish();
  if (sha1) made.digest(DigestKind::sha1) = sha1->finish();
  if (sha256) made.digest(DigestKind::sha256) = sha256->finish();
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
