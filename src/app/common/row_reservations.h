#pragma once
// Rows that a worker adds without waiting for the GUI thread: it reserves the row's key and
// index, then has the GUI thread append the row under that key.

#include <cstdint>
#include <mutex>

#include "results/result_table.h"

namespace tessvar {

// A result table of the GUI thread that also takes rows reserved from another thread. Reserved
// rows land in reservation order, so the index handed out is the one the row gets, unless
// clearRows comes first (which ends every index held anyway). GUI thread unless said otherwise.
class ReservingResultTable : public ResultTable {
 public:
  // The key and index of a row to be appended by appendReservedRow. Any thread.
  virtual AppendedRow reserveRow() = 0;
  // Appends the empty row reserved under `key`.
  virtual void appendReservedRow(RowKey key) = 0;
  // A write carried from another thread as part of a batch: the table may hold back telling
  // its view until the batch is settled.
  virtual void setReservedCellText(RowKey key, std::int32_t column, Text text) {
    setKeyedCellText(key, column, text);
  }
  // The key of the row at `row`, or kNoRowKey outside the table.
  virtual RowKey rowKey(std::int32_t row) const = 0;
  // The key the next reserved row will get: every row appended later has this key or a
  // greater one. Any thread.
  virtual RowKey nextRowKey() = 0;
};

// The counters behind reserveRow, kept in one order under one lock. Any thread.
class RowReservations {
 public:
  // The next key and the index the reserved row will get.
  AppendedRow reserve() {
    std::lock_guard lock(mutex_);
    return {promisedRows_++, nextKey_++};
  }
  // The key the next reserve() gives.
  RowKey peekNextKey() {
    std::lock_guard lock(mutex_);
    return nextKey_;
  }
  // A reserved row could not be appended: the rows behind it move up. GUI thread.
  void lost() {
    std::lock_guard lock(mutex_);
    --promisedRows_;
  }
  // The table dropped `rowsDropped` appended rows; reserved rows not yet appended keep their
  // place in the count and land after this. GUI thread.
  void cleared(std::int32_t rowsDropped) {
    std::lock_guard lock(mutex_);
    promisedRows_ -= rowsDropped;
  }

 private:
  std::mutex mutex_;
  RowKey nextKey_ = 1;
  // Rows appended plus rows reserved and not yet appended.
  std::int32_t promisedRows_ = 0;
};

}  // namespace tessvar
