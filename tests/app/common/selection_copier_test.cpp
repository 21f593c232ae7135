// Copies of a large selection built apart from the GUI thread: the same bytes and box as a
// copy at once, and a fresh start when the rows move under it.

#include "app/common/selection_copier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/common/clipboard_commands.h"
#include "base/ui_text.h"
#include "formats/row_layouts.h"
#include "results/memory_result_table.h"

namespace tessvar {
namespace {

// A table that counts its clears and reorders, as the desktop program's does.
class CountingTable final : public MemoryResultTable, public SortableTable {
 public:
  void clearRows() override {
    MemoryResultTable::clearRows();
    ++clears_;
  }
  void reorderRows(std::span<const std::int32_t> order) override {
    MemoryResultTable::reorderRows(order);
    ++reorders_;
  }
  std::string_view cellView(std::int32_t, std::int32_t) const override { return {}; }
  std::uint64_t clearCount() const override { return clears_; }
  std::uint64_t reorderCount() const override { return reorders_; }

 private:
  std::uint64_t clears_ = 0;
  std::uint64_t reorders_ = 0;
};

class FakeClipboard final : public Clipboard {
 public:
  bool setText(const Text& text) override {
    texts.push_back(text);
    return true;
  }
  std::vector<Text> texts;
};

// A clipboard that any thread may write, as the Windows one is; it records who wrote and may
// refuse, as a clipboard that another program holds does.
class AnyThreadClipboard final : public Clipboard {
 public:
  struct Shared {
    std::mutex mutex;
    std::vector<std::pair<Text, std::thread::id>> writes;
    bool refuse = false;
  };
  bool setText(const Text& text) override { return write(*shared, text); }
  AnyThreadWriter anyThreadWriter() const override {
    return [shared = shared](const Text& text) { return write(*shared, text); };
  }
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();

 private:
  static bool write(Shared& shared, const Text& text) {
    std::lock_guard lock(shared.mutex);
    if (shared.refuse) return false;
    shared.writes.emplace_back(text, std::this_thread::get_id());
    return true;
  }
};

class FakeBoxes final : public MessageBoxes {
 public:
  void showBox(const Text& text, BoxStyle, const Text& title, BoxOwner) override {
    shown.push_back(title + "|" + text);
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle, const Text& title, BoxOwner,
                            std::int32_t) override {
    shown.push_back(title + "|" + text);
    return 0;
  }
  std::vector<Text> shown;
};

// Rows with names and paths of spaces, % and #, and Chinese in UTF-8.
void addRows(ResultTable& table, int count) {
  for (int i = 0; i < count; ++i) {
    const std::int32_t row = table.appendRow();
    const std::string n = std::to_string(i);
    table.setCellText(row, 0, "文件 " + n + "%#.txt");
    table.setCellText(row, 1, std::string(32, static_cast<char>('A' + i % 6)));
    table.setCellText(row, 3, std::to_string(i * 7 % 1000));
    table.setCellText(row, 6, "/数据/d " + n + "/文件 " + n + "%#.txt");
  }
}

std::vector<std::int32_t> everyOther(int count) {
  std::vector<std::int32_t> rows;
  for (int row = 1; row < count; row += 2) rows.push_back(row);
  return rows;
}

class SelectionCopierTest : public ::testing::Test {
 protected:
  // Runs the queue, as the GUI thread's wake-ups would, until the copier is idle.
  bool pumpUntilIdle(const SelectionCopier& copier) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!copier.idle()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      queue.wakeArrived();
      queue.runQueued();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  const std::thread::id guiThread = std::this_thread::get_id();
  GuiRequestQueue queue{
      {[] { return true; }, [this] { return std::this_thread::get_id() == guiThread; }}};
  // Enough rows that every other one is a selection copied apart, in several slices.
  static constexpr int kRows = static_cast<int>(SelectionCopier::kApartFrom) * 2 + 3001;
  CountingTable table;
  FakeClipboard clipboard;
  FakeBoxes boxes;
  SelectionCopier copier{queue, table, table, clipboard, boxes};

  // Every other row selected, and what a copy at once of them gives, to compare with.
  void selectEveryOtherRowAndCopyAtOnce() {
    addRows(table, kRows);
    table.setSelection(everyOther(kRows));
    copySelectedRows(table, atOnceClipboard, atOnceBoxes);
    ASSERT_EQ(atOnceClipboard.texts.size(), 1u);
  }
  FakeClipboard atOnceClipboard;
  FakeBoxes atOnceBoxes;
};

TEST_F(SelectionCopierTest, ALargeCopyGivesTheBytesAndTheBoxOfACopyAtOnce) {
  ASSERT_NO_FATAL_FAILURE(selectEveryOtherRowAndCopyAtOnce());

  copier.copySelected();
  EXPECT_FALSE(copier.idle());
  EXPECT_TRUE(clipboard.texts.empty()) << "set only once the whole text is built";
  ASSERT_TRUE(pumpUntilIdle(copier));
  EXPECT_EQ(clipboard.texts, atOnceClipboard.texts);
  EXPECT_EQ(boxes.shown, atOnceBoxes.shown);
  // The layout itself, against the cells: the first selected row's line opens the text.
  ASSERT_EQ(clipboard.texts.size(), 1u);
  EXPECT_EQ(clipboard.texts[0].rfind(formatRowOneLine(table, 1), 0), 0u);
}

TEST_F(SelectionCopierTest, AClipboardThatAnyThreadMayWriteTakesTheTextOffTheGuiThread) {
  ASSERT_NO_FATAL_FAILURE(selectEveryOtherRowAndCopyAtOnce());

  for (const bool refuse : {false, true}) {
    AnyThreadClipboard apart;
    apart.shared->refuse = refuse;
    FakeBoxes apartBoxes;
    SelectionCopier apartCopier{queue, table, table, apart, apartBoxes};
    apartCopier.copySelected();
    ASSERT_TRUE(pumpUntilIdle(apartCopier));
    if (refuse) {
      EXPECT_TRUE(apart.shared->writes.empty());
      ASSERT_EQ(apartBoxes.shown.size(), 1u);
      EXPECT_NE(apartBoxes.shown[0].find(uiText(UiText::ClipboardWriteFailed)), Text::npos)
          << "a refused write is said, not confirmed";
      continue;
    }
    ASSERT_EQ(apart.shared->writes.size(), 1u);
    EXPECT_TRUE(apart.shared->writes[0].first == atOnceClipboard.texts[0]);
    EXPECT_NE(apart.shared->writes[0].second, guiThread);
    EXPECT_EQ(apartBoxes.shown, atOnceBoxes.shown);
  }
}

TEST_F(SelectionCopierTest, ASortOrAClearDuringACopyStartsItAgainFromTheRowsAsTheyAreThen) {
  addRows(table, kRows);
  table.setSelection(everyOther(kRows));
  copier.copySelected();
  // The rows reversed before the copy's first slice: the copy is of the rows now at the
  // selected places.
  std::vector<std::int32_t> reversed(static_cast<std::size_t>(kRows));
  for (int p = 0; p < kRows; ++p) reversed[static_cast<std::size_t>(p)] = kRows - 1 - p;
  table.reorderRows(reversed);
  FakeClipboard expectedClipboard;
  FakeBoxes expectedBoxes;
  copySelectedRows(table, expectedClipboard, expectedBoxes);
  ASSERT_TRUE(pumpUntilIdle(copier));
  EXPECT_EQ(clipboard.texts, expectedClipboard.texts);

  // A clear takes the selection with it: nothing is copied, and the user is told so.
  clipboard.texts.clear();
  boxes.shown.clear();
  copier.copySelected();
  table.clearRows();
  ASSERT_TRUE(pumpUntilIdle(copier));
  EXPECT_TRUE(clipboard.texts.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], uiText(UiText::TitleHint) + "|" + uiText(UiText::NoRowSelected));
}

TEST_F(SelectionCopierTest, ACopyAskedForWhileOneIsBuiltRunsAfterItAndSmallOnesRunAtOnce) {
  addRows(table, kRows);
  table.setSelection(everyOther(kRows));
  copier.copySelected();
  copier.copySelected();
  ASSERT_TRUE(pumpUntilIdle(copier));
  ASSERT_EQ(clipboard.texts.size(), 2u);
  EXPECT_EQ(clipboard.texts[0], clipboard.texts[1]);

  table.setSelection({0, 2});
  copier.copySelected();
  EXPECT_TRUE(copier.idle());
  ASSERT_EQ(clipboard.texts.size(), 3u);
  EXPECT_EQ(clipboard.texts[2], formatRowOneLine(table, 0) + formatRowOneLine(table, 2));
}

}  // namespace
}  // namespace tessvar
