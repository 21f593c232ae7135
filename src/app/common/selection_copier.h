#pragma once
// Copies of the selected rows that keep the window responsive: a small selection is copied at
// once; a large one is formatted on the GUI thread in slices, one request each, from a thread
// of its own that joins them, and the clipboard is set (on that thread where the clipboard's
// writer allows it, else on the GUI thread) and the box shown on the GUI thread at the end.
// The bytes and the box are those of a copy at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/common/clipboard.h"
#include "app/common/column_sorter.h"
#include "app/common/gui_request_queue.h"
#include "base/message_box.h"
#include "results/result_table.h"

namespace tessvar {

// Runs the "copy selected rows" command of one table. The queue, the table, the clipboard and
// the boxes outlive the copier; a copy that ends after the copier is gone is dropped. GUI
// thread.
class SelectionCopier {
 public:
  // `table` and `cells` are two faces of one table.
  SelectionCopier(GuiRequestQueue& queue, const ResultTable& table, const SortableTable& cells,
                  Clipboard& clipboard, MessageBoxes& boxes);
  ~SelectionCopier();
  SelectionCopier(const SelectionCopier&) = delete;
  SelectionCopier& operator=(const SelectionCopier&) = delete;

  // Copies the selected rows as copySelectedRows does. A copy asked for while a large one is
  // built runs after it. When a clear or a sort moves the rows while a large copy is built,
  // it starts again from the selection as it is then.
  void copySelected();
  // True while no copy is being built and none waits.
  bool idle() const { return !running_ && !again_; }

  // From this many selected rows on, the copy is built apart.
  static constexpr std::size_t kApartFrom = 20000;
  // The rows formatted per request.
  static constexpr std::size_t kSliceRows = 5000;

 private:
  struct Job;
  void start(std::vector<std::int32_t> rows);
  // Takes the selection as it is now into `job`. GUI thread.
  void takeSelection(Job& job) const;
  // Formats rows first.. of the job's selection onto `text`; false when the rows have moved
  // since the selection was taken. GUI thread.
  bool formatSlice(const Job& job, std::size_t first, Text& text) const;
  void finish(Job& job);

  GuiRequestQueue& queue_;
  const ResultTable& table_;
  const SortableTable& cells_;
  Clipboard& clipboard_;
  MessageBoxes& boxes_;
  bool running_ = false;
  bool again_ = false;
  std::shared_ptr<SelectionCopier*> self_;
};

}  // namespace tessvar
