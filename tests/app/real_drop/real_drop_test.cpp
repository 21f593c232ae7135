// A real drop from another X client onto the window: a drag source in its own process, the
// pointer moved and released by XTEST, the drop carried by the window system's protocol. Every
// file, whatever bytes its name holds, must get its own row with the right digests, and the
// drop must be taken as a copy.

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <map>

#include "../qt_test_support.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_clipboard.h"
#include "results/result_table.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

// `path` as the path of a file URI: every byte but the unreserved ones and '/' escaped.
std::string fileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

TEST(RealDropTest, FilesDraggedFromAnotherClientEachGetTheirRowAndDigests) {
  TempDir dir;
  const std::string folder = dir.path().string() + "/";
  // name -> content; each content differs, so a row with another file's digest shows.
  const std::map<std::string, std::string> files = {
      {"plain.txt", "plain"},
      {"文件.txt", "utf-8 chinese"},
      {"\xB1\xED\xB8\xF1.txt", "gbk bytes"},
      {"100% #1 with space.txt", "percent, hash and space"},
      {"cr\r\nlf.txt", "a name holding CR LF"},
  };
  std::string uriList;
  for (const auto& [name, content] : files) {
    std::ofstream(folder + name, std::ios::binary) << content;
    uriList += fileUri(folder + name) + "\r\n";
  }
  std::ofstream(folder + "uris", std::ios::binary) << uriList;

  qt::GuiBridge bridge;
  RecordingBoxes boxes;
  qt::QtClipboard clipboard;
  qt::MainWindow window(bridge, boxes, clipboard);
  window.setCloseHandler([] {});
  window.setGeometry(400, 300, 700, 400);
  window.show();
  ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
  waitFor([] { return false; }, 500);

  QProcess source;
  source.start(qEnvironmentVariable("TESSVAR_DRAG_SOURCE"),
               {QString::fromStdString(folder + "uris"), "20", "20"});
  ASSERT_TRUE(waitFor([&] { return source.canReadLine(); }, 20000)) << "the drag source started";
  EXPECT_EQ(source.readLine().trimmed().toStdString(), "ready");

  const QPoint target = window.mapToGlobal(QPoint(350, 250));
  QProcess pointer;
  pointer.start("xdotool", {"mousemove",
                            "60",
                            "60",
                            "sleep",
                            "0.3",
                            "mousedown",
                            "1",
                            "sleep",
                            "0.3",
                            "mousemove",
                            "200",
                            "200",
                            "sleep",
                            "0.3",
                            "mousemove",
                            QString::number(target.x()),
                            QString::number(target.y()),
                            "sleep",
                            "0.5",
                            "mousemove",
                            QString::number(target.x() + 4),
                            QString::number(target.y() + 4),
                            "sleep",
                            "0.5",
                            "mouseup",
                            "1"});
  ASSERT_TRUE(waitFor([&] { return pointer.state() == QProcess::NotRunning; }, 20000));
  ASSERT_TRUE(waitFor([&] {
    return window.table().rowCount() == static_cast<int>(files.size()) && window.launcher().idle();
  })) << "rows: "
      << window.table().rowCount();
  bridge.runQueued();

  ASSERT_TRUE(waitFor([&] { return source.canReadLine(); }, 10000));
  EXPECT_EQ(source.readLine().trimmed().toStdString(), "copy") << "a drop is never a move";
  source.kill();
  source.waitForFinished(5000);

  std::map<std::string, int> rowsPerFile;
  for (int row = 0; row < window.table().rowCount(); ++row) {
    const Text path = window.table().cellText(row, columnIndex(ResultColumn::Path));
    ASSERT_EQ(path.rfind(folder, 0), 0u) << path;
    const std::string name = path.substr(folder.size());
    ASSERT_EQ(files.count(name), 1u) << "a row for a file never dropped: " << name;
    ++rowsPerFile[name];
    const std::string& content = files.at(name);
    EXPECT_EQ(window.table().cellText(row, columnIndex(ResultColumn::Md5)), upper(md5Hex(content)))
        << name;
    EXPECT_EQ(window.table().cellText(row, columnIndex(ResultColumn::Sha1)),
              upper(sha1Hex(content)))
        << name;
  }
  for (const auto& [name, content] : files) EXPECT_EQ(rowsPerFile[name], 1) << name;
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
}  // namespace tessvar::testing

int main(int argc, char** argv) {
  // A real display: the drop travels between two X clients.
  qputenv("QT_QPA_PLATFORM", "xcb");
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::printf("no X display: the real drop is not tried\n");
    return 77;
  }
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
