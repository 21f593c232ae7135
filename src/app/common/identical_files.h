#pragma once
// Identical files: rows whose shown digests are all equal.

#include <cstdint>
#include <vector>

#include "base/text.h"
#include "results/result_table.h"

namespace tessvar {

// The groups of two or more rows whose MD5, SHA1 and SHA256 cells are equal (ignoring case);
// a row with no digest shown joins none. Each group ascends; groups are in the order of their
// first rows. GUI thread (the table's).
std::vector<std::vector<std::int32_t>> identicalRowGroups(const ResultTable& table);

// Every member of each group but its first, ascending: what "选中重复的文件" selects. Any
// thread.
std::vector<std::int32_t> duplicateRows(const std::vector<std::vector<std::int32_t>>& groups);

// The status text: how many groups and files, or that no two files are the same. Any thread.
Text identicalFilesStatus(const std::vector<std::vector<std::int32_t>>& groups);

}  // namespace tessvar
