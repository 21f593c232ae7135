#pragma once
// Writing the list's digests as a sum file that md5sum, sha1sum, sha256sum and every peer read.

#include <cstdint>
#include <vector>

#include "base/expected.h"
#include "base/text.h"
#include "digest/digest_kind.h"
#include "results/result_table.h"

namespace tessvar {

// The kinds the rows have a digest of (their cells filled in at least one of `rows`): the
// layouts the save dialog offers. GUI thread (the table's).
std::vector<DigestKind> savableKinds(const ResultTable& table,
                                     const std::vector<std::int32_t>& rows);

// The text of the sum file: one "digest  name" line per row that has the digest, lowercase,
// LF line ends, no BOM; a name relative to `folder` where the file lies beneath it, else the
// full path, escaped as coreutils does. `written` tells how many rows got a line. GUI thread.
struct SumFileText {
  Text text;
  std::int32_t written = 0;
  std::int32_t skipped = 0;  // rows without that digest
};
SumFileText sumFileText(const ResultTable& table, const std::vector<std::int32_t>& rows,
                        DigestKind kind, const Text& folder);

// The usual file name extension of a sum file of `kind`, without the dot: "md5", "sha1",
// "sha256". Any thread.
const char* sumFileExtension(DigestKind kind);

// Writes `text` (system code page) to `path` as UTF-8, whole or not at all: a file written
// beside it and renamed over it, so a failed or partial write leaves no file (and an existing
// one as it was). Any thread.
Expected<void> writeSumFile(const Text& path, const Text& text);

}  // namespace tessvar
