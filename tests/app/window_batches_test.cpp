// A scan's writes reach the list in batches: many rows land as one insertion and their texts as
// one changed range, the labels show the last text of a batch, and the status bar's second part
// tells the files done.

#include <QSignalSpy>
#include <thread>

#include "app/common/bridged_ports.h"
#include "app/qt/qtext.h"
#include "formats/text_view.h"
#include "qt_test_support.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

TEST(WindowBatchesTest, RowsOfOneBatchLandAsOneInsertionAndTheirTextsAsOneRange) {
  qt::GuiBridge bridge;
  qt::QtResultTable table;
  RecordingHost views;  // rows only: its view is never told anything
  bridge.queue().setSettle([&] { table.settle(); });
  // A row the view already knows, written to by the batch below.
  const RowKey known = table.appendKeyedRow().key;
  QSignalSpy inserted(&table.model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&table.model(), &QAbstractItemModel::dataChanged);
  std::thread([&] {
    HeldScanWrites writes(bridge.queue(), table, views);
    BridgedRowWriter bridged(writes);
    bridged.setKeyedCellText(known, 1, "old row");
    for (int i = 0; i < 100; ++i) {
      const RowKey key = bridged.appendKeyedRow().key;
      bridged.setKeyedCellText(key, 0, "f" + std::to_string(i));
    }
  }).join();
  // Nothing is told before the GUI thread runs the batch.
  EXPECT_EQ(table.model().rowCount(), 1);
  bridge.runQueued();
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(inserted[0][2].toInt(), 100);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
  EXPECT_EQ(table.model().index(100, 0).data().toString(), QString("f99"));
  EXPECT_EQ(table.model().index(0, 1).data().toString(), QString("old row"));
  bridge.queue().setSettle(nullptr);
}

class ScanStatusTest : public MainWindowTest {};

TEST_F(ScanStatusTest, TheSecondStatusPartEndsWithEveryListedPathDone) {
  TempDir dir;
  const std::string a = dir.writeFile("a.bin", std::string(3000, 'a'));
  const std::string b = dir.writeFile("b 中文%#.bin", std::string(5000, 'b'));
  // A folder in the list counts as done though it gets no row.
  scanAndWait(TextList({a, dir.path().string(), b}));
  ASSERT_EQ(window->table().rowCount(), 2);
  const QString progress = window->statusBar().partText(1);
  EXPECT_TRUE(progress.startsWith(QString::fromUtf8("已完成 3/3 个文件，")))
      << progress.toStdString();
  EXPECT_TRUE(progress.contains(QString::fromUtf8("用时 0:0"))) << progress.toStdString();
  EXPECT_EQ(window->statusBar().partText(0), qt::uiQString(UiText::ScanDone));
}

TEST_F(ScanStatusTest, ALongListsTextViewIsReadInSlicesAndComesOutWhole) {
  TempDir dir;
  const std::string a = dir.writeFile("a.txt", "abc");
  scanAndWait(TextList(std::vector<Text>(BridgedScanView::kTextSliceRows * 2 + 3, a)));
  ASSERT_EQ(window->table().rowCount(), BridgedScanView::kTextSliceRows * 2 + 3);
  EXPECT_EQ(qt::toText(window->textView().text()), buildTextViewText(window->table()));
  EXPECT_EQ(window->textView().caretPosition(), window->textView().text().size());
}

}  // namespace
}  // namespace tessvar::testing
