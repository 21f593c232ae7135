#pragma once
// The rows of a desktop program's result table held in memory, built for lists of a million:
// rows never move once added (a sort reorders an index), a row is found by its key without a
// hash map, and a large clear frees the old rows on a thread of its own.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "results/result_table.h"

namespace tessvar {

// Rows by position 0..rowCount-1, each with the key it was appended under. Every member runs
// on the table's thread (the GUI thread).
class RowStore {
 public:
  RowStore() = default;
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  std::int32_t rowCount() const { return static_cast<std::int32_t>(slotAt_.size()); }
  // Appends an empty row under `key` and returns its position.
  std::int32_t append(RowKey key);
  // The position of the row appended under `key`, or -1 when it is gone.
  std::int32_t positionOf(RowKey key) const;
  // The key of the row at `row`, or kNoRowKey outside the table.
  RowKey keyAt(std::int32_t row) const {
    if (row < 0 || row >= rowCount()) return kNoRowKey;
    return keyOfSlot_[static_cast<std::size_t>(slotAt_[static_cast<std::size_t>(row)])];
  }
  // The cell's text; the empty text outside the table.
  const Text& cell(std::int32_t row, std::int32_t column) const;
  // Replaces the cell's text; false, and nothing changes, outside the table.
  bool setCell(std::int32_t row, std::int32_t column, Text text);
  // Puts old row order[p] at position p for every p; the rows behind order.size() stay where
  // they are. False, and nothing changes, unless `order` is a permutation of 0..order.size()-1
  // no longer than the table.
  bool reorderFirst(std::span<const std::int32_t> order);
  // Removes every row. The rows of a large table are freed on another thread, so the caller
  // does not wait for millions of texts to be released.
  void clear();
  // Counts the clears: a position taken before a clear means nothing after it.
  std::uint64_t clearCount() const { return clears_; }
  // Counts the reorders: a position taken before one names another row after it.
  std::uint64_t reorderCount() const { return reorders_; }

  // At and above this many rows a clear frees them on another thread.
  static constexpr std::int32_t kFreeApartFrom = 20000;

 private:
  static constexpr std::size_t kChunkRows = 1024;
  using Chunk = std::unique_ptr<ResultRow[]>;

  ResultRow& slot(std::int32_t slot) const;
  std::int32_t slotOfKey(RowKey key) const;

  // Rows in the order they were appended, in chunks that never move.
  std::vector<Chunk> chunks_;
  std::vector<RowKey> keyOfSlot_;
  // Whether keyOfSlot_ ascends, as it does when rows land in the order their keys were made.
  bool keysAscend_ = true;
  std::vector<std::int32_t> slotAt_;      // by position
  std::vector<std::int32_t> positionOf_;  // by slot
  std::uint64_t clears_ = 0;
  std::uint64_t reorders_ = 0;
};

}  // namespace tessvar
