#include "app/common/identical_files.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "app/common/digest_columns.h"
#include "base/ui_text.h"

namespace tessvar {

std::vector<std::vector<std::int32_t>> identicalRowGroups(const ResultTable& table) {
  // A row's digests in one key, lowercase, each kind in its own field: rows join only when
  // every kind is equal, shown or not shown alike, so a file is never called the same on the
  // strength of fewer digests than the other row shows.
  std::unordered_map<std::string, std::size_t> groupOfKey;
  std::vector<std::vector<std::int32_t>> candidates;
  for (std::int32_t row = 0; row < table.rowCount(); ++row) {
    std::string key;
    bool anyDigest = false;
    for (DigestKind kind : kEveryDigestKind) {
      const Text cell = table.cellText(row, digestColumn(kind));
      anyDigest = anyDigest || !cell.empty();
      for (char c : cell) key += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
      key += '|';
    }
    if (!anyDigest) continue;
    const auto [found, added] = groupOfKey.emplace(std::move(key), candidates.size());
    if (added) candidates.emplace_back();
    candidates[found->second].push_back(row);
  }
  std::vector<std::vector<std::int32_t>> groups;
  for (std::vector<std::int32_t>& rows : candidates) {
    if (rows.size() >= 2) groups.push_back(std::move(rows));
  }
  return groups;
}

std::vector<std::int32_t> duplicateRows(const std::vector<std::vector<std::int32_t>>& groups) {
  std::vector<std::int32_t> rows;
  for (const std::vector<std::int32_t>& group : groups) {
    if (!group.empty()) rows.insert(rows.end(), group.begin() + 1, group.end());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

Text identicalFilesStatus(const std::vector<std::vector<std::int32_t>>& groups) {
  if (groups.empty()) return uiText(UiText::IdenticalNone);
  std::size_t files = 0;
  for (const std::vector<std::int32_t>& group : groups) files += group.size();
  return uiTextWith(UiText::IdenticalFound, {std::to_string(groups.size()), std::to_string(files)});
}

}  // namespace tessvar
