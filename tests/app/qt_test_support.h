#pragma once
// Helpers for the desktop program's tests: waiting on the event loop, boxes that record, and a
// main window wired to them.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/gui_bridge.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_clipboard.h"
#include "base/message_box.h"

namespace tessvar::testing {

// Runs the event loop until `done` holds or `timeoutMs` has passed; the last value of `done`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000);

// Drops `paths` as local-file URLs on `window` at `position`, through the window system's road:
// the window finds the widget under the pointer that takes drops.
void dropOnWindow(QWidget& window, QPoint position, const std::vector<std::string>& paths);

// The message box on screen, or null.
QMessageBox* visibleMessageBox();

// Records every box instead of showing it.
class RecordingBoxes final : public MessageBoxes {
 public:
  struct Box {
    Text text;
    BoxStyle style;
    Text title;
    BoxOwner owner = BoxOwner::None;
    bool timed = false;
  };

  void showBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner) override {
    boxes.push_back({text, style, title, owner, false});
  }
  std::int32_t showTimedBox(const Text& text, BoxStyle style, const Text& title, BoxOwner owner,
                            std::int32_t) override {
    boxes.push_back({text, style, title, owner, true});
    return 0;
  }

  std::vector<Box> boxes;
};

// A shown main window whose boxes are recorded and whose close requests are counted; the real
// clipboard. Each test ends only when no scan runs any more.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest();
  ~MainWindowTest() override;

  // Drops `paths` and waits until every scan has finished.
  void scanAndWait(const TextList& paths);
  // Selects exactly `rows` as the user would, with Ctrl-clicks.
  void selectRows(const std::vector<int>& rows);
  // The text of `row`, `column` as the list shows it.
  Text shownCell(int row, int column) const;

  qt::GuiBridge bridge;
  RecordingBoxes boxes;
  qt::QtClipboard clipboard;
  std::unique_ptr<qt::MainWindow> window;
  int closeRequests = 0;
};

// The lowercase hexadecimal MD5 or SHA-1 of `bytes`, from OpenSSL.
std::string md5Hex(const std::string& bytes);
std::string sha1Hex(const std::string& bytes);
std::string sha256Hex(const std::string& bytes);
// `hex` in uppercase.
std::string upper(std::string hex);

}  // namespace tessvar::testing
