// Scans through the window: drops of real files, the progress window's life, queued scans, a
// box from the scan thread, and sorting while a scan fills rows.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include "app/qt/control_names.h"
#include "app/qt/qt_message_boxes.h"
#include "app/qt/qtext.h"
#include "base/ui_text.h"
#include "formats/text_view.h"
#include "qt_test_support.h"
#include "scan/file_hasher.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

class ScanThroughWindowTest : public MainWindowTest {
 protected:
  // Files of these sizes, named f0, f1, ...; sizes cover the empty file and one past a chunk.
  std::vector<std::string> writeFiles(const std::vector<std::size_t>& sizes) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      std::string bytes(sizes[i], '\0');
      for (std::size_t b = 0; b < bytes.size(); ++b) {
        bytes[b] = static_cast<char>((b * 131 + i * 7) & 0xFF);
      }
      contents.push_back(bytes);
      paths.push_back(dir.writeFile("f" + std::to_string(i), bytes));
    }
    return paths;
  }
  void drop(const std::vector<std::string>& paths) {
    dropOnWindow(*window, window->resultList().mapTo(window.get(), QPoint(40, 40)), paths);
  }
  QCheckBox* checkBox(const char* name) {
    return window->findChild<QCheckBox*>(QString::fromUtf8(name));
  }

  TempDir dir;
  std::vector<std::string> contents;
};

TEST_F(ScanThroughWindowTest, DroppedFilesGiveRowsWithTheDigestsOfMd5sumAndSha1sum) {
  const std::vector<std::string> paths = writeFiles({0, 1, 1000, 3145728 + 1});
  drop(paths);
  EXPECT_TRUE(window->progressWindow().isVisible());
  ASSERT_TRUE(waitFor([this] { return window->launcher().idle(); }));
  bridge.runQueued();

  ASSERT_EQ(window->table().rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    const auto i = static_cast<std::size_t>(row);
    EXPECT_EQ(shownCell(row, 0), "f" + std::to_string(row));
    EXPECT_EQ(shownCell(row, 1), upper(md5Hex(contents[i]))) << row;
    EXPECT_EQ(shownCell(row, 2), upper(sha1Hex(contents[i]))) << row;
    EXPECT_EQ(shownCell(row, 3), std::to_string(contents[i].size()));
    EXPECT_EQ(shownCell(row, 6), paths[i]);
  }
  EXPECT_EQ(window->statusBar().partText(0), qt::uiQString(UiText::ScanDone));
  EXPECT_FALSE(window->progressWindow().isVisible());
  EXPECT_EQ(qt::toText(window->textView().text()), buildTextViewText(window->table()));
  EXPECT_EQ(window->textView().caretPosition(), window->textView().text().size());
}

TEST_F(ScanThroughWindowTest, CheckBoxesChooseDigestsAndTheirCase) {
  const std::vector<std::string> paths = writeFiles({10});
  checkBox(qt::names::kCheckLowercase)->setChecked(true);
  checkBox(qt::names::kCheckSha1)->setChecked(false);
  scanAndWait(TextList({paths[0]}));
  ASSERT_EQ(window->table().rowCount(), 1);
  EXPECT_EQ(shownCell(0, 1), md5Hex(contents[0]));
  EXPECT_EQ(shownCell(0, 2), "");

  checkBox(qt::names::kCheckMd5)->setChecked(false);
  checkBox(qt::names::kCheckSha1)->setChecked(true);
  scanAndWait(TextList({paths[0]}));
  ASSERT_EQ(window->table().rowCount(), 2);
  EXPECT_EQ(shownCell(1, 1), "");
  EXPECT_EQ(shownCell(1, 2), sha1Hex(contents[0]));
  EXPECT_EQ(shownCell(1, 7), "") << "the SHA-256 box is off at the start";

  checkBox(qt::names::kCheckSha256)->setChecked(true);
  checkBox(qt::names::kCheckLowercase)->setChecked(false);
  scanAndWait(TextList({paths[0]}));
  ASSERT_EQ(window->table().rowCount(), 3);
  EXPECT_EQ(shownCell(2, 2), upper(sha1Hex(contents[0])));
  EXPECT_EQ(shownCell(2, 7), upper(sha256Hex(contents[0])));
}

// A file that takes long to read shows its row, and the status naming it, while it is read:
// the scan's writes are not held back behind a slow file.
TEST_F(ScanThroughWindowTest, ASlowFileShowsItsRowWhileItIsRead) {
  const std::vector<std::string> paths = writeFiles({4000, 5000, 3145728 + 1});
  const std::string slow = paths[2];
  std::atomic<bool> rowSeen{false};
  setReadHookForTests([&](const Text& path, std::int64_t) {
    // The read waits until the window has shown the row, or gives up after a while.
    for (int i = 0; i < 1000 && path == slow && !rowSeen; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  });
  drop(paths);
  const bool shown = waitFor(
      [&] {
        return window->table().rowCount() == 3 && shownCell(2, 6) == slow &&
               shownCell(2, 1).empty() &&
               qt::toText(window->statusBar().partText(0)).find(slow) != std::string::npos;
      },
      8000);
  rowSeen = true;
  ASSERT_TRUE(waitFor([this] { return window->launcher().idle(); }));
  setReadHookForTests(nullptr);
  bridge.runQueued();
  EXPECT_TRUE(shown);
  ASSERT_EQ(window->table().rowCount(), 3);
  EXPECT_EQ(shownCell(2, 1), upper(md5Hex(contents[2])));
}

TEST_F(ScanThroughWindowTest, ASecondDropWaitsItsTurnAndTheProgressWindowStaysUp) {
  const std::vector<std::string> paths = writeFiles({5000, 6000, 7000});
  std::vector<bool> progressShownAtEachEnd;
  QObject::connect(&window->launcher(), &qt::ScanLauncher::scanFinished,
                   [this, &progressShownAtEachEnd] {
                     progressShownAtEachEnd.push_back(window->progressWindow().isVisible());
                   });
  window->onPathsDropped(TextList(std::vector<Text>(50, paths[0])));
  window->onPathsDropped(TextList({paths[1]}));
  window->onPathsDropped(TextList({paths[2], paths[1]}));
  EXPECT_EQ(window->launcher().waitingCount(), 2u);
  ASSERT_TRUE(waitFor([this] { return window->launcher().idle(); }));
  bridge.runQueued();

  // Every trigger's paths, in order, none lost.
  ASSERT_EQ(window->table().rowCount(), 53);
  EXPECT_EQ(shownCell(49, 6), paths[0]);
  EXPECT_EQ(shownCell(50, 6), paths[1]);
  EXPECT_EQ(shownCell(51, 6), paths[2]);
  EXPECT_EQ(shownCell(52, 6), paths[1]);
  EXPECT_EQ(progressShownAtEachEnd, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(window->progressWindow().isVisible());
}

// The progress window covers the middle of the main window during a scan: a batch dropped on
// it joins the queue instead of being lost.
TEST_F(ScanThroughWindowTest, ADropOnTheProgressWindowJoinsTheQueue) {
  const std::vector<std::string> paths = writeFiles({5000, 6000});
  window->onPathsDropped(TextList(std::vector<Text>(50, paths[0])));
  ASSERT_TRUE(window->progressWindow().isVisible());
  dropOnWindow(window->progressWindow(), QPoint(200, 60), {paths[1]});
  EXPECT_EQ(window->launcher().waitingCount(), 1u);
  ASSERT_TRUE(waitFor([this] { return window->launcher().idle(); }));
  bridge.runQueued();
  ASSERT_EQ(window->table().rowCount(), 51);
  EXPECT_EQ(shownCell(50, 6), paths[1]);
}

TEST_F(ScanThroughWindowTest, EscClosesTheProgressWindowAndTheNextScanOpensItAgain) {
  const std::vector<std::string> paths = writeFiles({100});
  window->onPathsDropped(TextList(std::vector<Text>(300, paths[0])));
  ASSERT_TRUE(window->progressWindow().isVisible());
  QTest::keyClick(&window->progressWindow(), Qt::Key_Escape);
  EXPECT_FALSE(window->progressWindow().isVisible());
  // The scan goes on writing to the hidden window and ends normally.
  ASSERT_TRUE(waitFor([this] { return window->launcher().idle(); }));
  bridge.runQueued();
  EXPECT_EQ(window->table().rowCount(), 300);
  EXPECT_EQ(window->statusBar().partText(0), qt::uiQString(UiText::ScanDone));

  window->onPathsDropped(TextList({paths[0]}));
  EXPECT_TRUE(window->progressWindow().isVisible());
  EXPECT_EQ(window->progressWindow().overallBar().value(), 0);
}

TEST_F(ScanThroughWindowTest, HeaderClicksDuringAScanKeepEveryRowWhole) {
  const std::vector<std::string> paths = writeFiles({1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<Text> many;
  for (int round = 0; round < 40; ++round) many.insert(many.end(), paths.begin(), paths.end());
  window->onPathsDropped(TextList(std::move(many)));
  int column = 0;
  while (!window->launcher().idle()) {
    window->onResultHeaderClick(column);
    column = (column + 1) % 6;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
  }
  bridge.runQueued();
  ASSERT_EQ(window->table().rowCount(), 320);
  for (int row = 0; row < 320; ++row) {
    const std::size_t file = std::stoul(shownCell(row, 0).substr(1));
    EXPECT_EQ(shownCell(row, 6), paths[file]) << row;
    EXPECT_EQ(shownCell(row, 1), upper(md5Hex(contents[file]))) << row;
    EXPECT_EQ(shownCell(row, 2), upper(sha1Hex(contents[file]))) << row;
  }
}

// A regular file this process cannot open: mode 000, or for root a write-only kernel setting.
std::string unopenableFile(const TempDir& dir) {
  if (geteuid() != 0) {
    const std::string path = dir.writeFile("locked", "secret");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    return path;
  }
  const std::string path = "/proc/sys/vm/drop_caches";
  return access(path.c_str(), R_OK) != 0 ? path : std::string();
}

// With the real boxes: the scan thread's box is on screen while the window stays usable.
class ScanBoxTest : public ::testing::Test {
 protected:
  ScanBoxTest() : window(bridge, boxes, clipboard) {
    boxes.setMainWindow(&window);
    window.setCloseHandler([] {});
    window.show();
  }
  ~ScanBoxTest() override {
    EXPECT_TRUE(waitFor([this] { return window.launcher().idle(); }));
    bridge.runQueued();
  }

  qt::GuiBridge bridge;
  qt::QtMessageBoxes boxes;
  qt::QtClipboard clipboard;
  qt::MainWindow window;
  TempDir dir;
};

TEST_F(ScanBoxTest, AFileThatCannotBeOpenedShowsItsBoxWhileTheWindowStaysUsable) {
  const std::string locked = unopenableFile(dir);
  if (locked.empty()) GTEST_SKIP() << "no unopenable file on this machine";
  const std::string good = dir.writeFile("good", "ok");
  auto* lowercase = window.findChild<QCheckBox*>(QString::fromUtf8(qt::names::kCheckLowercase));

  // The box runs its own event loop on the GUI thread: look at it from a timer inside that loop.
  QString text;
  QString title;
  Qt::TextFormat format = Qt::AutoText;
  QWidget* modal = nullptr;
  bool scanWaited = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QMessageBox* box = visibleMessageBox();
    if (box == nullptr) return;
    poll.stop();
    text = box->text();
    title = box->windowTitle();
    format = box->textFormat();
    modal = QApplication::activeModalWidget();
    // The window takes input meanwhile: a check box can be toggled.
    QTest::mouseClick(lowercase, Qt::LeftButton);
    scanWaited = !window.launcher().idle();
    box->accept();
  });
  poll.start(10);
  window.onPathsDropped(TextList({good, locked, good}));
  ASSERT_TRUE(waitFor([this] { return window.launcher().idle(); }));
  bridge.runQueued();

  EXPECT_EQ(text, qt::toQString(uiText(UiText::OpenFailedPrefix) + locked +
                                uiText(UiText::OpenFailedSuffix)));
  EXPECT_EQ(title, qt::uiQString(UiText::TitleInfo));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(modal, nullptr);
  EXPECT_TRUE(lowercase->isChecked());
  EXPECT_TRUE(scanWaited);
  // The scan ended at the failing file.
  EXPECT_EQ(window.table().rowCount(), 2);
}

}  // namespace
}  // namespace tessvar::testing
