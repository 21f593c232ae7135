/*
 * Starts a record from looked-up facts and gives its digests as text; name, modifiedText, version,
 * digests and outcome keep their defaults in a record that recordOfFacts returns.
 */
#include "scan/file_record.h"

#include "base/ascii_case.h"

namespace tessvar {

Text FileRecord::digestText(DigestKind kind, bool lowercase) const {
  const std::optional<DigestBytes>& bytes = digest(kind);
  if (!bytes) return Text();
  // hex() is lowercase already.
  return lowercase ? bytes->hex() : inAsciiCase(bytes->hex(), false);
}

FileRecord recordOfFacts(const Text& path, const FileFacts& facts) {
  FileRecord record;
  record.path = path;
  record.size = facts.size;
  record.modified = facts.modified;
  record.modifiedAt = modifiedTimePoint(facts);
  return record;
}

}  // namespace tessvar
