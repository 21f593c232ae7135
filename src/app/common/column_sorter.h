#pragma once
// Header-click sorts that keep the window responsive: a small list sorts at once, a large one
// on a thread of its own over a copy of the clicked column, and the new order is put in place
// on the GUI thread when it is ready. The order and the marker come out as a sort at the moment
// of the click gives them; rows added meanwhile stay behind the sorted ones.

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "app/common/gui_request_queue.h"
#include "results/result_table.h"
#include "results/sort_marker.h"

namespace tessvar {

// What the sorter needs of a table beyond ResultTable. GUI thread.
class SortableTable {
 public:
  virtual ~SortableTable() = default;
  // The cell's text without a copy; valid until the table next changes.
  virtual std::string_view cellView(std::int32_t row, std::int32_t column) const = 0;
  // Changes at every clearRows.
  virtual std::uint64_t clearCount() const = 0;
  // Changes at every reorderRows that moved the rows.
  virtual std::uint64_t reorderCount() const = 0;
};

// Runs the header clicks of one table in the order they came; a click that comes while a sort
// runs waits for it. The queue, the table and the marker outlive the sorter; a sort that ends
// after the sorter is gone is dropped. GUI thread.
class ColumnSorter {
 public:
  // `table` and `cells` are two faces of one table.
  ColumnSorter(GuiRequestQueue& queue, ResultTable& table, const SortableTable& cells,
               SortMarker& marker);
  ~ColumnSorter();
  ColumnSorter(const ColumnSorter&) = delete;
  ColumnSorter& operator=(const ColumnSorter&) = delete;

  // A click on the header of `column` (onResultHeaderClick's rules).
  void click(std::int32_t column);
  // True while no sort runs and none waits.
  bool idle() const { return !running_ && waiting_.empty(); }

  // Below this many rows a click sorts at once.
  static constexpr std::int32_t kSortAtOnceBelow = 20000;

 private:
  struct Job;
  void start(std::int32_t column);
  void finish(Job& job);

  GuiRequestQueue& queue_;
  ResultTable& table_;
  const SortableTable& cells_;
  SortMarker& marker_;
  bool running_ = false;
  std::deque<std::int32_t> waiting_;
  std::shared_ptr<ColumnSorter*> self_;
};

}  // namespace tessvar
