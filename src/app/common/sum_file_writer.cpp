#include "app/common/sum_file_writer.h"

#include "app/common/digest_columns.h"
#include "app/common/path_parts.h"
#include "base/code_page.h"
#include "base/new_file.h"
#include "base/text_convert.h"
#include "formats/sum_names.h"

namespace tessvar {
namespace {

// The row's digest of `kind`, when its cell holds one.
std::optional<DigestBytes> rowDigest(const ResultTable& table, std::int32_t row, DigestKind kind) {
  return DigestBytes::fromHex(kind, table.cellText(row, digestColumn(kind)));
}

// The name as the sum file lists it. Windows names cannot hold a backslash except as the
// separator, which every reader of sum files takes as "/" too; written so, the line needs no
// escape and reads the same in the tools of either system.
Text listedName(const Text& path, const Text& folder) {
  Text name = pathBelowFolder(path, folder).value_or(path);
#ifdef _WIN32
  const CodePage& codePage = CodePage::system();
  for (std::size_t pos = 0; pos < name.size(); pos += codePage.charLength(name, pos)) {
    if (name[pos] == '\\') name[pos] = '/';
  }
#endif
  return name;
}

}  // namespace

std::vector<DigestKind> savableKinds(const ResultTable& table,
                                     const std::vector<std::int32_t>& rows) {
  std::vector<DigestKind> kinds;
  for (DigestKind kind : kEveryDigestKind) {
    for (std::int32_t row : rows) {
      if (rowDigest(table, row, kind)) {
        kinds.push_back(kind);
        break;
      }
    }
  }
  return kinds;
}

SumFileText sumFileText(const ResultTable& table, const std::vector<std::int32_t>& rows,
                        DigestKind kind, const Text& folder) {
  SumFileText out;
  for (std::int32_t row : rows) {
    const std::optional<DigestBytes> digest = rowDigest(table, row, kind);
    const Text path = table.cellText(row, columnIndex(ResultColumn::Path));
    if (!digest || path.empty()) {
      ++out.skipped;
      continue;
    }
    const EscapedName name = escapeSumName(listedName(path, folder));
    if (name.escaped) out.text += '\\';
    out.text += digest->hex();
    out.text += "  ";
    out.text += name.text;
    out.text += '\n';
    ++out.written;
  }
  return out;
}

const char* sumFileExtension(DigestKind kind) {
  switch (kind) {
    case DigestKind::md5:
      return "md5";
    case DigestKind::sha1:
      return "sha1";
    case DigestKind::sha256:
      break;
  }
  return "sha256";
}

Expected<void> writeSumFile(const Text& path, const Text& text) {
  // UTF-8 in every code page: what sha256sum and the other readers of sum files expect.
  return replaceFileWhole(path, systemTextToUtf8(text));
}

}  // namespace tessvar
