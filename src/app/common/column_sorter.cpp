#include "app/common/column_sorter.h"

#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

#include "results/sort.h"

namespace tessvar {

// One sort: the clicked column as it stood at the click, and what the sort made of it.
struct ColumnSorter::Job {
  std::int32_t column = 0;
  std::uint64_t clears = 0;
  Text bytes;                       // every cell of the column, end to end
  std::vector<std::size_t> starts;  // where each row's text begins; one more at the end
  Text marker;                      // the marker's text, before and after the sort
  std::vector<std::int32_t> order;  // empty when the click sorted nothing
};

namespace {

// The copied column as a table of its own, for the sort thread: the sort reads it and hands
// its order back here.
class ColumnCopy final : public ResultTable, public SortMarker {
 public:
  ColumnCopy(Text& marker, std::int32_t column, const Text& bytes,
             const std::vector<std::size_t>& starts, std::vector<std::int32_t>& order)
      : marker_(marker), column_(column), bytes_(bytes), starts_(starts), order_(order) {}

  AppendedRow appendKeyedRow() override { return {}; }
  void setCellText(std::int32_t, std::int32_t, const Text&) override {}
  void setKeyedCellText(RowKey, std::int32_t, const Text&) override {}
  Text cellText(std::int32_t row, std::int32_t column) const override {
    if (column != column_ || row < 0 || row >= rowCount()) return Text();
    const auto at = static_cast<std::size_t>(row);
    return bytes_.substr(starts_[at], starts_[at + 1] - starts_[at]);
  }
  std::int32_t rowCount() const override { return static_cast<std::int32_t>(starts_.size()) - 1; }
  std::vector<std::int32_t> selectedRows() const override { return {}; }
  std::int32_t currentRow() const override { return -1; }
  void clearRows() override {}
  void reorderRows(std::span<const std::int32_t> order) override {
    order_.assign(order.begin(), order.end());
  }

  Text text() const override { return marker_; }
  void setText(const Text& text) override { marker_ = text; }

 private:
  Text& marker_;
  std::int32_t column_;
  const Text& bytes_;
  const std::vector<std::size_t>& starts_;
  std::vector<std::int32_t>& order_;
};

}  // namespace

ColumnSorter::ColumnSorter(GuiRequestQueue& queue, ResultTable& table, const SortableTable& cells,
                           SortMarker& marker)
    : queue_(queue),
      table_(table),
      cells_(cells),
      marker_(marker),
      self_(std::make_shared<ColumnSorter*>(this)) {}

ColumnSorter::~ColumnSorter() = default;

void ColumnSorter::click(std::int32_t column) {
  if (running_) {
    waiting_.push_back(column);
    return;
  }
  if (table_.rowCount() < kSortAtOnceBelow) {
    onResultHeaderClick(table_, marker_, column);
    return;
  }
  start(column);
}

void ColumnSorter::start(std::int32_t column) {
  auto job = std::make_shared<Job>();
  job->column = column;
  job->clears = cells_.clearCount();
  job->marker = marker_.text();
  const std::int32_t rows = table_.rowCount();
  job->starts.reserve(static_cast<std::size_t>(rows) + 1);
  // Sized first: a column grown by doubling would be copied over and over on the GUI thread.
  std::size_t bytes = 0;
  for (std::int32_t row = 0; row < rows; ++row) bytes += cells_.cellView(row, column).size();
  job->bytes.reserve(bytes);
  for (std::int32_t row = 0; row < rows; ++row) {
    job->starts.push_back(job->bytes.size());
    job->bytes.append(cells_.cellView(row, column));
  }
  job->starts.push_back(job->bytes.size());
  running_ = true;

  const auto work = [job] {
    ColumnCopy copy(job->marker, job->column, job->bytes, job->starts, job->order);
    onResultHeaderClick(copy, copy, job->column);
    job->bytes = Text();
  };
  std::function<void()> done = [self = std::weak_ptr<ColumnSorter*>(self_), job] {
    if (const std::shared_ptr<ColumnSorter*> sorter = self.lock()) (*sorter)->finish(*job);
  };
  try {
    std::thread([work, done = std::move(done), &queue = queue_]() mutable {
      work();
      queue.postAndWake(std::move(done));
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the window waits for this one sort.
    work();
    finish(*job);
  }
}

void ColumnSorter::finish(Job& job) {
  const auto sorted = static_cast<std::int32_t>(job.order.size());
  // A clear since the click took the rows the order speaks of: only the marker stays turned.
  if (sorted > 0 && cells_.clearCount() == job.clears && table_.rowCount() >= sorted) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(table_.rowCount()));
    std::copy(job.order.begin(), job.order.end(), order.begin());
    std::iota(order.begin() + sorted, order.end(), sorted);
    table_.reorderRows(order);
  }
  if (job.marker != marker_.text()) marker_.setText(job.marker);
  running_ = false;
  while (!running_ && !waiting_.empty()) {
    const std::int32_t next = waiting_.front();
    waiting_.pop_front();
    if (table_.rowCount() < kSortAtOnceBelow) {
      onResultHeaderClick(table_, marker_, next);
    } else {
      start(next);
    }
  }
}

}  // namespace tessvar
