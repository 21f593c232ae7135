// A drop's paths as the bytes on disk, drops taken only as copies, and the open dialog's path
// found back from Qt's text.

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <fstream>

#include "app/qt/dropped_paths.h"
#include "app/qt/raw_path.h"
#include "qt_test_support.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

std::vector<Text> itemsOf(const TextList& list) { return list.items(); }

TEST(DroppedPathsTest, UrisBecomeTheExactBytesOfTheirPaths) {
  struct Case {
    const char* uriList;
    std::vector<Text> expected;
  };
  const Case cases[] = {
      {"file:///tmp/plain.txt\r\n", {"/tmp/plain.txt"}},
      {"file:///tmp/%E6%96%87%E4%BB%B6.txt", {"/tmp/文件.txt"}},
      {"file:///tmp/%B1%ED%B8%F1.txt\r\n", {"/tmp/\xB1\xED\xB8\xF1.txt"}},  // GBK bytes
      {"file:///tmp/a%0D%0Ab.txt\r\n", {"/tmp/a\r\nb.txt"}},                // CR LF in a name
      {"file:///tmp/100%25%20%23x.txt\r\n", {"/tmp/100% #x.txt"}},
      {"file://localhost/tmp/a\r\nfile:/tmp/b\r\n", {"/tmp/a", "/tmp/b"}},
      {"# a comment\r\nhttps://example.org/a\r\nfile://elsewhere/tmp/a\r\nfile:///tmp/c\n",
       {"/tmp/c"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(itemsOf(qt::pathsOfUriList(c.uriList)), c.expected) << c.uriList;
  }
}

// The list as Qt itself writes it for a drag: only the local files are taken, in their order.
TEST(DroppedPathsTest, OnlyLocalFilesAreTakenInTheirOrder) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/z 1.txt"), QUrl("https://example.org/a"),
                QUrl::fromLocalFile("/tmp/文件.txt")});
  EXPECT_EQ(itemsOf(qt::droppedPaths(data)), (std::vector<Text>{"/tmp/z 1.txt", "/tmp/文件.txt"}));
}

TEST(DroppedPathsTest, ADropIsTakenOnlyAsACopy) {
  QMimeData files;
  files.setData("text/uri-list", "file:///tmp/%B1%ED.txt\r\n");
  QMimeData web;
  web.setData("text/uri-list", "https://example.org/\r\n");
  struct Case {
    QMimeData* data;
    Qt::DropActions offered;
    bool accepted;
  };
  const Case cases[] = {
      {&files, Qt::CopyAction | Qt::MoveAction, true},
      {&files, Qt::MoveAction, false},
      {&files, Qt::LinkAction, false},
      {&web, Qt::CopyAction, false},
  };
  for (const Case& c : cases) {
    QDropEvent event(QPointF(1, 1), c.offered, c.data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(qt::acceptFilesAsCopy(event), c.accepted);
    EXPECT_EQ(event.isAccepted(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(event.dropAction(), Qt::CopyAction) << "never a move";
    }
  }
}

TEST(RawPathTest, TheOpenDialogsTextLeadsBackToTheBytesOnDisk) {
  TempDir dir;
  const std::string folder = dir.path().string();
  const std::string gbk = folder + "/\xB1\xED\xB8\xF1.txt";
  const std::string gbkFolder = folder + "/\xCE\xC4/";  // 文 in GBK, a folder
  std::ofstream(gbk) << "gbk";
  std::filesystem::create_directory(gbkFolder);
  std::ofstream(gbkFolder + "plain.txt") << "inner";
  std::ofstream(folder + "/文件.txt") << "utf8";
  // Two names that Qt shows alike: neither may be picked.
  std::ofstream(folder + "/\xFF.txt") << "one";
  std::ofstream(folder + "/\xFE.txt") << "two";

  // As the dialog hands a path over: decoded as UTF-8, a GBK byte becomes a replacement mark.
  const auto shown = [](const std::string& path) { return QFile::decodeName(path.c_str()); };
  struct Case {
    QString shown;
    std::optional<Text> expected;
  };
  const Case cases[] = {
      {shown(folder + "/文件.txt"), folder + "/文件.txt"},
      {shown(gbk), gbk},
      {shown(gbkFolder + "plain.txt"), gbkFolder + "plain.txt"},
      {shown(folder + "/\xFF.txt"), std::nullopt},
      {shown(folder + "/missing.txt"), std::nullopt},
  };
  ASSERT_TRUE(shown(gbk).contains(QChar(QChar::ReplacementCharacter)));
  for (const Case& c : cases) {
    EXPECT_EQ(qt::rawPathFor(c.shown), c.expected) << c.shown.toStdString();
  }
}

}  // namespace
}  // namespace tessvar::testing
