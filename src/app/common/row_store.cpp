/*
 * Stores each row in a fixed slot and keeps the display order apart from it, in two index vectors
 * that are inverses of each other: slotAt_ leads from position to slot, positionOf_ back. Reads
 * and writes by position go through slotAt_, lookups by key find the slot first and then its
 * position. A sort therefore rewrites only the indexes, and both must change together.
 */
#include "app/common/row_store.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace tessvar {
namespace {

const Text kEmptyText;

}  // namespace

RowStore::~RowStore() = default;

ResultRow& RowStore::slot(std::int32_t slot) const {
  const auto index = static_cast<std::size_t>(slot);
  // Slot 2500 lies in chunk 2 at index 452.
  return chunks_[index / kChunkRows][index % kChunkRows];
}

std::int32_t RowStore::append(RowKey key) {
  const auto slotIndex = static_cast<std::int32_t>(keyOfSlot_.size());
  // Slots are handed out without gaps, so a multiple of kChunkRows means the last chunk is full or
  // none exists yet.
  if (static_cast<std::size_t>(slotIndex) % kChunkRows == 0) {
    chunks_.push_back(std::make_unique<ResultRow[]>(kChunkRows));
  }
  // One key out of order, or a repeated one, switches lookups to the linear search until the next
  // clear.
  if (!keyOfSlot_.empty() && key <= keyOfSlot_.back()) keysAscend_ = false;
  keyOfSlot_.push_back(key);
  // Read before slotAt_ grows, so the count is the new row's position: the end of the list,
  // whatever sorts came before.
  const std::int32_t position = rowCount();
  slotAt_.push_back(slotIndex);
  positionOf_.push_back(position);
  return position;
}

std::int32_t RowStore::slotOfKey(RowKey key) const {
  if (keysAscend_) {
    const auto found = std::lower_bound(keyOfSlot_.begin(), keyOfSlot_.end(), key);
    if (found == keyOfSlot_.end() || *found != key) return -1;
    return static_cast<std::int32_t>(found - keyOfSlot_.begin());
  }
  // Only when a row was appended on the table's own thread while others were on their way.
  const auto found = std::find(keyOfSlot_.begin(), keyOfSlot_.end(), key);
  return found == keyOfSlot_.end() ? -1 : static_cast<std::int32_t>(found - keyOfSlot_.begin());
}

std::int32_t RowStore::positionOf(RowKey key) const {
  const std::int32_t found = slotOfKey(key);
  return found < 0 ? -1 : positionOf_[static_cast<std::size_t>(found)];
}

const Text& RowStore::cell(std::int32_t row, std::int32_t column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kTableColumnCount) return kEmptyText;
  return slot(slotAt_[static_cast<std::size_t>(row)])[static_cast<std::size_t>(column)];
}

bool RowStore::setCell(std::int32_t row, std::int32_t column, Text text) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kTableColumnCount) return false;
  slot(slotAt_[static_cast<std::size_t>(row)])[static_cast<std::size_t>(column)] = std::move(text);
  return true;
}

bool RowStore::reorderFirst(std::span<const std::int32_t> order) {
  const std::size_t count = order.size();
  if (count > slotAt_.size()) return false;
  std::vector<bool> taken(count, false);
  // As many entries as positions, each in range and none twice, make a permutation. The check
  // finishes before anything is written, so a refused order leaves the table untouched.
  for (const std::int32_t from : order) {
    if (from < 0 || static_cast<std::size_t>(from) >= count ||
        taken[static_cast<std::size_t>(from)])
      return false;
    taken[static_cast<std::size_t>(from)] = true;
  }
  // A copy, because the loop overwrites slotAt_ while still reading old positions: slots 5, 6, 7
  // with order 2, 0, 1 become 7, 5, 6.
  std::vector<std::int32_t> slots(slotAt_.begin(),
                                  slotAt_.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t p = 0; p < count; ++p) {
    const std::int32_t moved = slots[static_cast<std::size_t>(order[p])];
    slotAt_[p] = moved;
    positionOf_[static_cast<std::size_t>(moved)] = static_cast<std::int32_t>(p);
  }
  ++reorders_;
  return true;
}

void RowStore::clear() {
  ++clears_;
  std::vector<Chunk> chunks;
  chunks.swap(chunks_);
  // Must be read before slotAt_ is emptied, as rowCount is its size. A small table's chunks are
  // freed here when the local vector goes out of scope.
  const bool large = rowCount() >= kFreeApartFrom;
  keyOfSlot_ = {};
  slotAt_ = {};
  positionOf_ = {};
  keysAscend_ = true;
  if (!large) return;
  try {
    std::thread([gone = std::move(chunks)]() mutable { gone.clear(); }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the caller frees them after all.
  }
}

}  // namespace tessvar
