#pragma once
// Where the table shows each kind of digest.

#include <cstdint>
#include <string_view>

#include "digest/digest_kind.h"
#include "results/result_table.h"

namespace tessvar {

// The table column that holds digests of `kind`. Any thread.
constexpr std::int32_t digestColumn(DigestKind kind) {
  switch (kind) {
    case DigestKind::md5:
      return columnIndex(ResultColumn::Md5);
    case DigestKind::sha1:
      return columnIndex(ResultColumn::Sha1);
    case DigestKind::sha256:
      return columnIndex(ResultColumn::Sha256);
  }
  return columnIndex(ResultColumn::Md5);
}

// True when `cell` and `hex` are the same text but for the case of ASCII letters (the table
// shows digests in the case the user chose). Any thread.
inline bool sameHexDigits(std::string_view cell, std::string_view hex) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; };
  if (cell.size() != hex.size()) return false;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (lower(cell[i]) != lower(hex[i])) return false;
  }
  return true;
}

}  // namespace tessvar
