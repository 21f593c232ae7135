#include "app/common/selection_copier.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "app/common/clipboard_commands.h"
#include "base/ui_text.h"
#include "formats/row_layouts.h"

namespace tessvar {

// One large copy: the selection it copies, what the rows' order was when it was taken, and
// the text made of it.
struct SelectionCopier::Job {
  std::vector<std::int32_t> rows;
  std::uint64_t clears = 0;
  std::uint64_t reorders = 0;
  std::shared_ptr<const Text> text;
  // Set when the text went to the clipboard on the copy's own thread: whether it took it.
  std::optional<bool> writtenApart;
};

SelectionCopier::SelectionCopier(GuiRequestQueue& queue, const ResultTable& table,
                                 const SortableTable& cells, Clipboard& clipboard,
                                 MessageBoxes& boxes)
    : queue_(queue),
      table_(table),
      cells_(cells),
      clipboard_(clipboard),
      boxes_(boxes),
      self_(std::make_shared<SelectionCopier*>(this)) {}

SelectionCopier::~SelectionCopier() = default;

void SelectionCopier::copySelected() {
  if (running_) {
    again_ = true;
    return;
  }
  std::vector<std::int32_t> rows = table_.selectedRows();
  if (rows.size() < kApartFrom) {
    copySelectedRows(table_, clipboard_, boxes_);
    return;
  }
  start(std::move(rows));
}

void SelectionCopier::takeSelection(Job& job) const {
  job.rows = table_.selectedRows();
  job.clears = cells_.clearCount();
  job.reorders = cells_.reorderCount();
}

bool SelectionCopier::formatSlice(const Job& job, std::size_t first, Text& text) const {
  if (cells_.clearCount() != job.clears || cells_.reorderCount() != job.reorders) return false;
  const std::size_t end = std::min(job.rows.size(), first + kSliceRows);
  for (std::size_t at = first; at < end; ++at) text += formatRowOneLine(table_, job.rows[at]);
  return true;
}

void SelectionCopier::start(std::vector<std::int32_t> rows) {
  running_ = true;
  auto job = std::make_shared<Job>();
  job->rows = std::move(rows);
  job->clears = cells_.clearCount();
  job->reorders = cells_.reorderCount();

  // Builds the job's text through the queue; false when the copier went away meanwhile.
  const auto build = [job, self = std::weak_ptr<SelectionCopier*>(self_), &queue = queue_] {
    // Runs `step` on the copier on the GUI thread; false when the copier is gone (or the
    // GUI thread could not take the request).
    const auto onCopier = [&](const auto& step) {
      bool ran = false;
      queue.call([&] {
        if (const std::shared_ptr<SelectionCopier*> copier = self.lock()) {
          step(**copier);
          ran = true;
        }
      });
      return ran;
    };
    while (!job->rows.empty()) {
      Text text;
      bool moved = false;
      for (std::size_t first = 0; first < job->rows.size() && !moved; first += kSliceRows) {
        if (!onCopier([&](const SelectionCopier& copier) {
              moved = !copier.formatSlice(*job, first, text);
            })) {
          return false;
        }
        // Room for the whole text at the first slice's rate, so it rarely moves again and its
        // last growth does not hold an old and a new copy at once.
        if (first == 0 && !moved && job->rows.size() > kSliceRows) {
          text.reserve(text.size() / kSliceRows * job->rows.size() * 17 / 16);
        }
      }
      if (!moved) {
        job->text = std::make_shared<const Text>(std::move(text));
        return true;
      }
      // A clear or a sort moved the rows: the rows now selected are the ones to copy.
      if (!onCopier([&](const SelectionCopier& copier) { copier.takeSelection(*job); })) {
        return false;
      }
    }
    return true;
  };
  std::function<void()> done = [self = std::weak_ptr<SelectionCopier*>(self_), job] {
    if (const std::shared_ptr<SelectionCopier*> copier = self.lock()) (*copier)->finish(*job);
  };
  // Where the platform lets any thread write the clipboard, a text of many megabytes is handed
  // over here, not on the GUI thread.
  Clipboard::AnyThreadWriter writer = clipboard_.anyThreadWriter();
  try {
    std::thread([build, job, writer = std::move(writer), done = std::move(done),
                 &queue = queue_]() mutable {
      if (!build()) return;
      if (writer && job->text && !job->rows.empty()) job->writtenApart = writer(*job->text);
      queue.postAndWake(std::move(done));
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the window waits for this one copy.
    running_ = false;
    copySelectedRows(table_, clipboard_, boxes_);
  }
}

void SelectionCopier::finish(Job& job) {
  running_ = false;
  if (job.rows.empty()) {
    showTimedMessage(boxes_, uiText(UiText::NoRowSelected));
  } else if (job.writtenApart) {
    confirmSelectedRowsText(*job.writtenApart, *job.text, boxes_);
  } else {
    putSelectedRowsText(std::move(job.text), clipboard_, boxes_);
  }
  if (!running_ && std::exchange(again_, false)) copySelected();
}

}  // namespace tessvar
