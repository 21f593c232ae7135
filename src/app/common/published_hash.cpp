#include "app/common/published_hash.h"

#include <string>

#include "app/common/digest_columns.h"
#include "base/code_page.h"

namespace tessvar {
namespace {

// The words that name a digest's kind where people publish one; matched in either case.
struct KindLabel {
  std::string_view text;
  DigestKind kind;
};
constexpr KindLabel kKindLabels[] = {
    {"sha2-256", DigestKind::sha256}, {"sha-256", DigestKind::sha256},
    {"sha256", DigestKind::sha256},   {"sha-1", DigestKind::sha1},
    {"sha1", DigestKind::sha1},       {"md5", DigestKind::md5},
};

bool isWordByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isHexByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

bool isBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// The label that starts at `pos` and ends before a non-word character, if any.
std::optional<KindLabel> labelAt(std::string_view text, std::size_t pos) {
  for (const KindLabel& label : kKindLabels) {
    if (text.size() - pos < label.text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < label.text.size() && same; ++i) {
      same = lowerAscii(text[pos + i]) == label.text[i];
    }
    const std::size_t end = pos + label.text.size();
    if (same && (end == text.size() || !isWordByte(text[end]))) return label;
  }
  return std::nullopt;
}

// One run of hex digits of a digest's length, and what the labels before it say of it.
struct Occurrence {
  std::string hex;  // lowercase
  std::optional<DigestKind> kind;
  PastedHashProblem problem = PastedHashProblem::NoDigest;  // without a kind
};

// The kind of the digits `hex`: the one kind of that length, or the one a label before them
// names; a length that no label settles is left open rather than guessed.
Occurrence resolve(std::string hex, const std::vector<DigestKind>& labels) {
  Occurrence occurrence{std::move(hex), std::nullopt, PastedHashProblem::NoDigest};
  std::vector<DigestKind> candidates;
  for (DigestKind kind : kEveryDigestKind) {
    if (2 * digestSize(kind) == occurrence.hex.size()) candidates.push_back(kind);
  }
  // The label nearest the digits wins among those that fit: "SHA256 (a.md5) = …" names a file.
  for (auto label = labels.rbegin(); label != labels.rend(); ++label) {
    for (DigestKind kind : candidates) {
      if (kind == *label) {
        occurrence.kind = kind;
        return occurrence;
      }
    }
  }
  if (!labels.empty()) {
    occurrence.problem = PastedHashProblem::LabelMismatch;
  } else if (candidates.size() == 1) {
    occurrence.kind = candidates.front();
  } else {
    occurrence.problem = PastedHashProblem::Ambiguous;
  }
  return occurrence;
}

bool isDigestLength(std::size_t digits) {
  for (DigestKind kind : kEveryDigestKind) {
    if (2 * digestSize(kind) == digits) return true;
  }
  return false;
}

// Every run of a digest's length in `text`, with the labels seen since the run before it.
std::vector<Occurrence> occurrencesIn(std::string_view text) {
  const CodePage& codePage = CodePage::system();
  std::vector<Occurrence> found;
  std::vector<DigestKind> labels;
  // Each step starts at a character boundary; a word is a run of ASCII letters, digits and '_',
  // so the trail byte of a double-byte character never joins one.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = codePage.charLength(text, pos);
    if (length != 1 || !isWordByte(text[pos])) {
      pos += length;
      continue;
    }
    if (const std::optional<KindLabel> label = labelAt(text, pos)) {
      labels.push_back(label->kind);
      pos += label->text.size();
      continue;
    }
    std::size_t end = pos;
    bool allHex = true;
    for (; end < text.size() && isWordByte(text[end]); ++end) {
      if (!isHexByte(text[end])) allHex = false;
    }
    if (allHex && isDigestLength(end - pos)) {
      std::string hex(text.substr(pos, end - pos));
      for (char& c : hex) c = lowerAscii(c);
      found.push_back(resolve(std::move(hex), labels));
      labels.clear();
    }
    pos = end;
  }
  return found;
}

UiText problemText(PastedHashProblem problem) {
  switch (problem) {
    case PastedHashProblem::Empty:
      return UiText::PastedEmpty;
    case PastedHashProblem::NoDigest:
      return UiText::PastedNoDigest;
    case PastedHashProblem::SeveralDigests:
      return UiText::PastedSeveralDigests;
    case PastedHashProblem::LabelMismatch:
      return UiText::PastedLabelMismatch;
    case PastedHashProblem::Ambiguous:
      return UiText::PastedAmbiguous;
  }
  return UiText::PastedNoDigest;
}

UiText checkBoxOf(DigestKind kind) {
  switch (kind) {
    case DigestKind::md5:
      return UiText::CheckMd5;
    case DigestKind::sha1:
      return UiText::CheckSha1;
    case DigestKind::sha256:
      return UiText::CheckSha256;
  }
  return UiText::CheckMd5;
}

}  // namespace

PastedHash readPastedHash(std::string_view text) {
  if (isBlank(text)) return {std::nullopt, PastedHashProblem::Empty};
  const std::vector<Occurrence> found = occurrencesIn(text);
  if (found.empty()) return {std::nullopt, PastedHashProblem::NoDigest};
  // The same digest may stand twice (a label line and a sum line); two different ones may not.
  for (const Occurrence& other : found) {
    if (other.hex != found.front().hex) return {std::nullopt, PastedHashProblem::SeveralDigests};
  }
  std::optional<DigestKind> kind;
  for (const Occurrence& occurrence : found) {
    if (!occurrence.kind) return {std::nullopt, occurrence.problem};
    if (kind && *kind != *occurrence.kind) return {std::nullopt, PastedHashProblem::Ambiguous};
    kind = occurrence.kind;
  }
  return {DigestBytes::fromHex(*kind, found.front().hex), PastedHashProblem::Empty};
}

HashMatches findRowsWithDigest(const ResultTable& table, const DigestBytes& digest) {
  HashMatches matches;
  const std::int32_t column = digestColumn(digest.kind());
  const Text hex = digest.hex();
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    const Text cell = table.cellText(row, column);
    if (cell.empty()) continue;
    matches.kindShown = true;
    if (sameHexDigits(cell, hex)) matches.rows.push_back(row);
  }
  return matches;
}

Text pastedHashStatus(const PastedHash& pasted, const HashMatches& matches,
                      const ResultTable& table) {
  if (!pasted.digest) return uiText(problemText(pasted.problem));
  const std::string_view kind = digestName(pasted.digest->kind());
  if (!matches.rows.empty()) {
    const Text name = table.cellText(matches.rows.front(), columnIndex(ResultColumn::Name));
    if (matches.rows.size() == 1) return uiTextWith(UiText::PastedMatchOne, {name, kind});
    return uiTextWith(UiText::PastedMatchMany, {name, std::to_string(matches.rows.size()), kind});
  }
  if (table.rowCount() == 0) return uiText(UiText::PastedListEmpty);
  if (!matches.kindShown) {
    return uiTextWith(UiText::PastedKindNotShown,
                      {kind, uiText(checkBoxOf(pasted.digest->kind()))});
  }
  return uiTextWith(UiText::PastedNoMatch, {kind});
}

}  // namespace tessvar
