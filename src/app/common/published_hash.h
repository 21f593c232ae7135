#pragma once
// A digest that a user pasted (from a download page, a mail, a sum file line), and the rows of
// the list whose digest of that kind equals it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "base/ui_text.h"
#include "digest/digest_kind.h"
#include "results/result_table.h"

namespace tessvar {

// Why no digest could be taken from a pasted text.
enum class PastedHashProblem {
  Empty,           // nothing but blanks
  NoDigest,        // no run of hexadecimal digits of a known digest length
  SeveralDigests,  // two or more different digests: which one is meant is not ours to guess
  LabelMismatch,   // a label ("MD5:", "SHA256 =") names a kind whose length the digits lack
  Ambiguous,       // digits of a length that more than one kind has, and no label tells which
};

// A digest read from a pasted text, or why none could be read.
struct PastedHash {
  std::optional<DigestBytes> digest;
  PastedHashProblem problem = PastedHashProblem::Empty;  // meaningful without a digest
};

// Takes the digest out of `text`: blanks, line ends, either letter case, a label before the
// digits and a file name around them are allowed; a run of hex digits counts only when no
// letter, digit or '_' touches it. Any thread.
PastedHash readPastedHash(std::string_view text);

// The rows of `table` whose cell of `digest`'s kind spells it, in either case, ascending; and
// whether any row has that cell filled at all (so "none matches" can be told from "that digest
// was not computed"). GUI thread (the table's).
struct HashMatches {
  std::vector<std::int32_t> rows;
  bool kindShown = false;
};
HashMatches findRowsWithDigest(const ResultTable& table, const DigestBytes& digest);

// The status text that tells the outcome: "与 X 的SHA256一致" for one row (X its name), the
// same with the count for several, that no file's digest of that kind matches, that the kind
// was not computed, or the problem's message. Any thread.
Text pastedHashStatus(const PastedHash& pasted, const HashMatches& matches,
                      const ResultTable& table);

}  // namespace tessvar
