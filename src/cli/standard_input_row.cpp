#include "cli/standard_input_row.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ascii_case.h"
#include "digest/digest_stream.h"
#include "digest/md5_context.h"

namespace tessvar::cli {
namespace {

constexpr std::size_t kChunk = 1024 * 1024;

}  // namespace

std::optional<Text> appendStandardInputRow(ResultTable& table, const ConsoleOptions& options) {
  Md5Context md5;
  md5.reset();
  std::optional<DigestStream> sha1;
  if (options.sha1) sha1.emplace(DigestKind::sha1);
  std::vector<char> buffer(kChunk);
  std::int64_t size = 0;
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stdin);
    if (options.md5) md5.updateRange(buffer.data(), static_cast<std::int32_t>(got));
    if (sha1) sha1->update(buffer.data(), got);
    size += static_cast<std::int64_t>(got);
    if (got < buffer.size()) break;
  }
  if (std::ferror(stdin)) {
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(stdin);
    return Text(std::strerror(error));
  }
  std::clearerr(stdin);  // a later "-" reads on from here, and finds the end at once
  Text md5Text;
  if (options.md5) {
    md5.finish();
    md5Text = md5.hexText();
  }
  Text sha1Text;
  if (sha1) {
    const std::optional<DigestBytes> digest = sha1->finish();
    if (digest) sha1Text = digest->hex();
  }
  if (options.sha1 && sha1Text.empty()) return Text("the SHA-1 digest could not be computed");

  const RowKey row = table.appendKeyedRow().key;
  const auto set = [&](ResultColumn column, const Text& text) {
    table.setKeyedCellText(row, columnIndex(column), text);
  };
  set(ResultColumn::Name, "-");
  set(ResultColumn::Md5, inAsciiCase(md5Text, options.lowercase));
  set(ResultColumn::Sha1, inAsciiCase(sha1Text, options.lowercase));
  set(ResultColumn::Size, std::to_string(size));
  set(ResultColumn::Modified, formatModifiedTime(standardInputTime()));
  set(ResultColumn::Version, Text());
  set(ResultColumn::Path, "-");
  return std::nullopt;
}

}  // namespace tessvar::cli
