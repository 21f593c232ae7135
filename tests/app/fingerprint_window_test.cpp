// The fingerprint commands in the window: a pasted digest, identical files, verifying a sum
// file and saving one, each through the controls a user has (the field, the popup menu, the
// dialogs, the headers), with every digest checked against OpenSSL or coreutils.

#include <sys/wait.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/common/row_marks.h"
#include "app/qt/control_names.h"
#include "app/qt/qtext.h"
#include "app/qt/result_model.h"
#include "base/ui_text.h"
#include "qt_test_support.h"
#include "support/gbk.h"
#include "support/temp_dir.h"

namespace tessvar::testing {
namespace {

using qt::uiQString;
namespace names = qt::names;

constexpr int kVerdictColumn = qt::ResultModel::kVerdictColumn;

// The exit status and standard output of `command` run by the shell.
int runShell(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string read;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    read.append(buffer, got);
  const int status = pclose(pipe);
  if (output != nullptr) *output = read;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class FingerprintWindowTest : public MainWindowTest {
 protected:
  QAction* menuItem(UiText text) {
    for (QAction* action : window->popupMenu().actions()) {
      if (!action->isSeparator() && action->text() == uiQString(text)) return action;
    }
    ADD_FAILURE() << "no menu item " << uiText(text);
    return nullptr;
  }
  QLineEdit& field() { return window->pastedHashField(); }
  Text status() const { return qt::toText(window->statusBar().partText(0)); }
  // The row whose name cell is `name`, or -1.
  int rowNamed(const std::string& name) const {
    for (int row = 0; row < window->table().rowCount(); ++row) {
      if (window->table().cellText(row, 0) == name) return row;
    }
    return -1;
  }
  // The colour the list draws the row on; nothing for the list's own.
  std::optional<QColor> background(int row) const {
    const QVariant brush = window->table().model().index(row, 0).data(Qt::BackgroundRole);
    if (!brush.isValid()) return std::nullopt;
    return brush.value<QBrush>().color();
  }
  std::vector<std::int32_t> selected() const { return window->table().selectedRows(); }
  void pasteIntoField(const std::string& text) {
    field().setFocus();
    field().setText(qt::toQString(text));
    QTest::keyClick(&field(), Qt::Key_Return);
  }
  // Runs `fill` on the file dialog the next step opens, then accepts it.
  void answerFileDialog(std::function<void(QFileDialog&)> fill) {
    QTimer::singleShot(0, [fill = std::move(fill)] {
      waitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 5000);
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      fill(*dialog);
      // QFileDialog::accept checks the chosen name; QDialog's is the public road to it.
      if (dialog->isVisible()) static_cast<QDialog*>(dialog)->accept();
    });
  }
  void turnSha256On() {
    window->findChild<QCheckBox*>(QString::fromUtf8(names::kCheckSha256))->setChecked(true);
  }
};

QColor colourOf(RowShade shade) { return QColor(shade.red, shade.green, shade.blue); }

TEST_F(FingerprintWindowTest, FieldSitsRightOfTheCheckBoxesAndTheWindowStartsAsBefore) {
  auto* label = window->findChild<QLabel*>(QString::fromUtf8(names::kPastedHashLabel));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), uiQString(UiText::FieldPastedHash));
  const QRect sha256Box =
      window->findChild<QCheckBox*>(QString::fromUtf8(names::kCheckSha256))->geometry();
  EXPECT_GE(label->geometry().left(), sha256Box.right());
  EXPECT_GE(field().geometry().left(), label->geometry().right());
  EXPECT_EQ(field().geometry().top(), 8);
  EXPECT_TRUE(field().text().isEmpty());
  // Wide enough for the 64 digits of a SHA-256 in the window's font, inside the window.
  EXPECT_GE(field().width(), field().fontMetrics().horizontalAdvance(QString(64, 'D')) + 8);
  EXPECT_LE(field().geometry().right(), window->width());
  // No verdict column, no marks until a command is used.
  EXPECT_EQ(window->resultList().model()->columnCount(), 8);

  // A narrow window keeps the field inside it; a wide one does not stretch it.
  for (const int width : {800, 1400}) {
    window->resize(width, 500);
    EXPECT_LE(field().geometry().right(), width) << width;
    EXPECT_LE(field().width(), layout::kPastedHashField.width) << width;
  }
}

// A published digest typed or pasted with its clutter, Enter, and the list answers: the row
// that has it is selected and drawn in the match colour, the status names file and digest.
TEST_F(FingerprintWindowTest, PastedDigestSelectsAndMarksTheMatchingRow) {
  TempDir dir;
  const std::string report = "报告 1%.txt";
  const std::string gbkName = toGbk("指纹") + "#2.bin";
  const std::string reportBytes = "published download\n";
  const std::string gbkBytes(70000, '\x5a');
  const std::string otherBytes = "c";
  turnSha256On();
  scanAndWait(TextList({dir.writeFile(report, reportBytes), dir.writeFile(gbkName, gbkBytes),
                        dir.writeFile("c.txt", otherBytes)}));
  ASSERT_EQ(window->table().rowCount(), 3);

  struct Case {
    const char* what;
    std::string pasted;
    int row;
    const char* kind;
    std::string status;  // the whole status text; empty: not checked beyond the kind
  };
  const Case cases[] = {
      {"label, upper case, CR LF", "MD5: " + upper(md5Hex(reportBytes)) + "\r\n", 0, "MD5",
       "与 " + report + " 的MD5一致"},
      {"sum-file line with its name", sha256Hex(reportBytes) + "  " + report, 0, "SHA256",
       "与 " + report + " 的SHA256一致"},
      {"blanks around, GBK-named row", "   " + sha1Hex(gbkBytes) + "\t", 1, "SHA1", ""},
      {"\"SHA256 =\" label", "SHA256 = " + upper(sha256Hex(otherBytes)), 2, "SHA256",
       "与 c.txt 的SHA256一致"},
  };
  for (const Case& c : cases) {
    pasteIntoField(c.pasted);
    EXPECT_EQ(selected(), std::vector<std::int32_t>{c.row}) << c.what;
    EXPECT_EQ(window->table().currentRow(), c.row) << c.what;
    for (int row = 0; row < 3; ++row) {
      const std::optional<QColor> shade = background(row);
      if (row != c.row) {
        EXPECT_FALSE(shade.has_value()) << c.what << " row " << row;
        continue;
      }
      // Light green.
      ASSERT_TRUE(shade.has_value()) << c.what;
      EXPECT_GT(shade->green(), shade->red()) << c.what;
      EXPECT_GT(shade->green(), shade->blue()) << c.what;
    }
    if (!c.status.empty()) {
      EXPECT_EQ(status(), c.status) << c.what;
    }
    EXPECT_NE(status().find(std::string(" 的") + c.kind + "一致"), Text::npos)
        << c.what << ": " << status();
  }
  // A matched row keeps its colour on screen while the list lacks the focus, though selected:
  // the mark is what the user looks for. Sampled right of the short size text.
  pasteIntoField(sha1Hex(gbkBytes));
  qt::ResultListView& list = window->resultList();
  ASSERT_FALSE(list.hasFocus());
  const auto shownAt = [&](int row) {
    // The size column lies beyond the SHA256 column's 64 digits: scrolled into sight first.
    list.horizontalScrollBar()->setValue(list.horizontalHeader()->sectionPosition(3));
    const QImage picture = list.viewport()->grab().toImage();
    const int x = list.columnViewportPosition(3) + list.columnWidth(3) - 4;
    const int y = list.rowViewportPosition(row) + list.rowHeight(row) / 2;
    return picture.pixelColor(x, y);
  };
  EXPECT_EQ(shownAt(1), *background(1));
  EXPECT_EQ(shownAt(0), QColor(Qt::white));
  // With the focus the selection is drawn as a selection.
  list.setFocus();
  window->activateWindow();
  if (list.hasFocus()) {
    EXPECT_NE(shownAt(1), *background(1));
  }
}

// Input that names no one digest is told plainly, in the status bar and in a box, and never
// selects a row by a guess.
TEST_F(FingerprintWindowTest, PastedTextWithoutOneDigestIsToldAndSelectsNothing) {
  TempDir dir;
  const std::string bytes = "x";
  scanAndWait(TextList({dir.writeFile("x.txt", bytes)}));
  struct Case {
    const char* what;
    std::string pasted;
  };
  const Case cases[] = {
      {"empty", ""},
      {"blanks", "  \r\n "},
      {"no hex digits of a digest's length", "hello, world 12345"},
      {"two different digests", md5Hex("a") + " " + md5Hex("b")},
      {"label naming another kind", "SHA1: " + md5Hex(bytes)},
      {"a digest of no file here", md5Hex("not in the list")},
      {"SHA256 not computed", sha256Hex(bytes)},
  };
  for (const Case& c : cases) {
    selectRows({0});
    window->statusBar().setPartText(0, QString());
    const std::size_t boxesBefore = boxes.boxes.size();
    pasteIntoField(c.pasted);
    EXPECT_FALSE(status().empty()) << c.what;
    EXPECT_FALSE(status().starts_with("与 ")) << c.what << ": " << status();
    ASSERT_EQ(boxes.boxes.size(), boxesBefore + 1) << c.what;
    EXPECT_EQ(boxes.boxes.back().text, status()) << c.what;
    EXPECT_TRUE(selected().empty() || selected() == std::vector<std::int32_t>{0}) << c.what;
    EXPECT_FALSE(background(0).has_value()) << c.what;
  }
}

TEST_F(FingerprintWindowTest, ClipboardMenuItemPutsTheClipboardInTheFieldAndCompares) {
  TempDir dir;
  const std::string bytes = "clipboard";
  scanAndWait(TextList({dir.writeFile("a.txt", "a"), dir.writeFile("b.txt", bytes)}));
  const QString pasted = QString::fromStdString("b.txt: " + upper(sha1Hex(bytes)));
  QGuiApplication::clipboard()->setText(pasted);
  menuItem(UiText::MenuComparePasted)->trigger();
  EXPECT_EQ(field().text(), pasted);
  EXPECT_EQ(selected(), std::vector<std::int32_t>{1});
  EXPECT_EQ(status(), "与 b.txt 的SHA1一致");

  // An empty clipboard is said to be so; the field keeps what it had.
  QGuiApplication::clipboard()->clear();
  const std::size_t boxesBefore = boxes.boxes.size();
  menuItem(UiText::MenuComparePasted)->trigger();
  EXPECT_GT(boxes.boxes.size(), boxesBefore);
  EXPECT_NE(status(), "与 b.txt 的SHA1一致");
}

// A paste far longer than an edit line's usual limit of 32,767 characters, with the digest at
// its end: the field takes it whole and Enter finds the row, as the clipboard command does.
TEST_F(FingerprintWindowTest, ALongPasteIntoTheFieldIsComparedWhole) {
  TempDir dir;
  const std::string bytes = "long paste";
  scanAndWait(TextList({dir.writeFile("a.txt", "a"), dir.writeFile("b.txt", bytes)}));
  std::string pasted;
  while (pasted.size() < 45000) pasted += "release notes, read me first; ";
  pasted += "\r\nSHA1: " + upper(sha1Hex(bytes)) + "\r\n";
  QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
  field().clear();
  field().setFocus();
  QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field().text().size(), QString::fromStdString(pasted).size()) << "nothing cut";
  QTest::keyClick(&field(), Qt::Key_Return);
  EXPECT_EQ(selected(), std::vector<std::int32_t>{1});
  EXPECT_EQ(status(), "与 b.txt 的SHA1一致");
}

TEST_F(FingerprintWindowTest, IdenticalFilesAreBandedAndTheDuplicatesSelected) {
  TempDir dir;
  // Groups interleaved in the list: a, b, unique, a, b, b.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a1.txt", "same a"}, {"b1.txt", "same b"}, {"u.txt", "unique"},
      {"a2.txt", "same a"}, {"b2.txt", "same b"}, {"b3.txt", "same b"}};
  std::vector<Text> paths;
  for (const auto& [name, bytes] : files) paths.push_back(dir.writeFile(name, bytes));
  scanAndWait(TextList(paths));

  menuItem(UiText::MenuMarkIdentical)->trigger();
  const auto a = background(0);
  const auto b = background(1);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(*a, colourOf(identicalGroupShade(0)));
  EXPECT_EQ(*b, colourOf(identicalGroupShade(1)));
  EXPECT_FALSE(background(2).has_value());
  EXPECT_EQ(background(3), a);
  EXPECT_EQ(background(4), b);
  EXPECT_EQ(background(5), b);
  EXPECT_NE(status().find('2'), Text::npos) << status();
  EXPECT_NE(status().find('5'), Text::npos) << status();

  menuItem(UiText::MenuSelectDuplicates)->trigger();
  EXPECT_EQ(selected(), (std::vector<std::int32_t>{3, 4, 5}));

  // The bands follow their rows through a sort.
  window->onResultHeaderClick(0);
  for (int row = 0; row < 6; ++row) {
    const Text name = window->table().cellText(row, 0);
    const std::optional<QColor> expected = name == "u.txt"         ? std::nullopt
                                           : name.starts_with('a') ? a
                                                                   : b;
    EXPECT_EQ(background(row), expected) << name;
  }

  // Cleared with the list: the same files scanned again come back unmarked.
  menuItem(UiText::MenuClearList)->trigger();
  scanAndWait(TextList(paths));
  for (int row = 0; row < 6; ++row) EXPECT_FALSE(background(row).has_value()) << row;
}

// A sum file that sha256sum wrote, then one file changed and one removed: each listed file gets
// its verdict in the column after the others, the failures their colours, the summary its
// status text and box; the verdict header puts failures first, the others sort as before.
TEST_F(FingerprintWindowTest, VerifyingASumFileGivesEveryListedFileItsVerdict) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "子目录");
  dir.writeFile("ok 1%.txt", "unchanged");
  dir.writeFile("子目录/深#2.txt", "deeper and unchanged");
  dir.writeFile("changed.txt", "before");
  dir.writeFile("gone.txt", "soon removed");
  ASSERT_EQ(
      runShell("cd " + quoted(dir.path().string()) +
               " && sha256sum 'ok 1%.txt' '子目录/深#2.txt' changed.txt gone.txt > SHA256SUMS"),
      0);
  dir.writeFile("changed.txt", "after");
  std::filesystem::remove(dir.path() / "gone.txt");
  const std::string sumFile = dir.pathOf("SHA256SUMS");

  answerFileDialog([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    dialog.selectFile(QString::fromStdString(sumFile));
  });
  menuItem(UiText::MenuVerifySumFile)->trigger();
  ASSERT_TRUE(waitFor([this] { return window->launcher().idle() && !boxes.boxes.empty(); }));
  bridge.runQueued();

  // The sum file's digest was off: its box is checked now, and its column shows.
  EXPECT_TRUE(window->options().sha256Wanted());
  QAbstractItemModel& model = *window->resultList().model();
  ASSERT_EQ(model.columnCount(), 9);
  EXPECT_EQ(model.headerData(kVerdictColumn, Qt::Horizontal).toString(),
            uiQString(UiText::ColumnVerdict));
  EXPECT_FALSE(window->resultList().isColumnHidden(kVerdictColumn));
  // The model's last column, shown beside the names where the list's width shows it; the
  // others keep their order.
  QHeaderView* header = window->resultList().horizontalHeader();
  // On screen: the name, the verdict, MD5, SHA1, SHA256, then the rest.
  const int shownOrder[] = {0, kVerdictColumn, 1, 2, 7, 3, 4, 5, 6};
  for (int place = 0; place < 9; ++place)
    EXPECT_EQ(header->logicalIndex(place), shownOrder[place]) << place;
  EXPECT_LE(header->sectionViewportPosition(kVerdictColumn) +
                window->resultList().columnWidth(kVerdictColumn),
            window->resultList().viewport()->width());
  EXPECT_GE(
      window->resultList().columnWidth(kVerdictColumn),
      window->resultList().fontMetrics().horizontalAdvance(uiQString(UiText::VerdictUnreadable)));

  const auto verdictOf = [&](const std::string& name) {
    const int row = rowNamed(name);
    if (row < 0) return std::string("(no row)");
    return qt::toText(model.index(row, kVerdictColumn).data().toString());
  };
  EXPECT_EQ(verdictOf("ok 1%.txt"), uiText(UiText::VerdictOk));
  EXPECT_EQ(verdictOf("深#2.txt"), uiText(UiText::VerdictOk));
  EXPECT_EQ(verdictOf("changed.txt"), uiText(UiText::VerdictFailed));
  EXPECT_EQ(verdictOf("gone.txt"), uiText(UiText::VerdictMissing));
  EXPECT_EQ(window->table().rowCount(), 4);
  EXPECT_FALSE(background(rowNamed("ok 1%.txt")).has_value());
  const auto failed = background(rowNamed("changed.txt"));
  const auto missing = background(rowNamed("gone.txt"));
  ASSERT_TRUE(failed && missing);
  EXPECT_NE(*failed, *missing);
  // Light red for a changed file: red leads.
  EXPECT_GT(failed->red(), failed->green());

  const Text summary = "共4个：一致2，不一致1，缺失1，无法读取0";
  EXPECT_EQ(status(), summary);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_NE(boxes.boxes.back().text.find(summary), Text::npos) << boxes.boxes.back().text;
  // The changed file's row shows the digest it has now, from OpenSSL.
  EXPECT_EQ(window->table().cellText(rowNamed("changed.txt"), 7), upper(sha256Hex("after")));

  const auto namesInOrder = [&] {
    std::vector<Text> names;
    for (int row = 0; row < window->table().rowCount(); ++row)
      names.push_back(window->table().cellText(row, 0));
    return names;
  };
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(kVerdictColumn) + 10, 5));
  const std::vector<Text> failuresFirst = namesInOrder();
  ASSERT_EQ(failuresFirst.size(), 4u);
  EXPECT_EQ(failuresFirst[0], "changed.txt");
  EXPECT_EQ(failuresFirst[1], "gone.txt");
  // Another header sorts as it always did, and the verdicts follow their rows.
  window->onResultHeaderClick(0);
  window->onResultHeaderClick(0);
  EXPECT_EQ(namesInOrder(),
            (std::vector<Text>{"changed.txt", "gone.txt", "ok 1%.txt", "深#2.txt"}));
  EXPECT_EQ(verdictOf("changed.txt"), uiText(UiText::VerdictFailed));

  // Cleared with the list: rows, verdicts and the column.
  menuItem(UiText::MenuClearList)->trigger();
  EXPECT_EQ(window->table().rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 8);
  const int orderAfter[] = {0, 1, 2, 7, 3, 4, 5, 6};
  for (int place = 0; place < 8; ++place)
    EXPECT_EQ(header->logicalIndex(place), orderAfter[place]) << place;
}

// The window's sum files, read back by the tools users have: md5sum -c and sha256sum -c accept
// every line, names with spaces, '%', '#', Chinese in UTF-8 and in GBK bytes, a file below the
// folder and one outside it.
TEST_F(FingerprintWindowTest, SavedSumFilesPassTheCoreutilsCheck) {
  TempDir dir;
  TempDir elsewhere;
  std::filesystem::create_directories(dir.path() / "子目录");
  std::vector<Text> paths = {
      dir.writeFile("plain.txt", "plain"),
      dir.writeFile("报告 100% #1.txt", "utf-8 chinese"),
      dir.writeFile(toGbk("表格") + ".csv", "gbk bytes"),
      dir.writeFile("子目录/深.bin", std::string(70000, '\x01')),
      elsewhere.writeFile("outside.txt", "outside the folder"),
  };
  turnSha256On();
  scanAndWait(TextList(paths));
  ASSERT_EQ(window->table().rowCount(), 5);

  struct Case {
    const char* tool;
    QString filter;
    QString name;
    std::vector<int> rows;  // selected; empty: none, so every row is written
  };
  const Case cases[] = {
      {"sha256sum", "SHA256校验文件 (*.sha256)", "all.sha256", {}},
      {"md5sum", "MD5校验文件 (*.md5)", "all.md5", {}},
      {"sha1sum", "SHA1校验文件 (*.sha1)", "two.sha1", {1, 2}},
  };
  for (const Case& c : cases) {
    selectRows(c.rows);
    QStringList filters;
    QString title;
    answerFileDialog([&](QFileDialog& dialog) {
      filters = dialog.nameFilters();
      title = dialog.windowTitle();
      dialog.selectNameFilter(c.filter);
      dialog.selectFile(QDir(QString::fromStdString(dir.path().string())).filePath(c.name));
    });
    menuItem(UiText::MenuSaveSumFile)->trigger();
    EXPECT_EQ(filters, (QStringList{"MD5校验文件 (*.md5)", "SHA1校验文件 (*.sha1)",
                                    "SHA256校验文件 (*.sha256)"}))
        << c.tool;
    EXPECT_FALSE(title.isEmpty());
    const std::string saved = dir.pathOf(c.name.toStdString());
    const std::string bytes = readWhole(saved);
    ASSERT_FALSE(bytes.empty()) << c.tool;
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << c.tool;
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << c.tool;
    EXPECT_TRUE(bytes.ends_with('\n')) << c.tool;

    std::string output;
    EXPECT_EQ(runShell("cd " + quoted(dir.path().string()) + " && " + c.tool + " --strict -c " +
                           quoted(c.name.toStdString()) + " 2>&1",
                       &output),
              0)
        << c.tool << "\n"
        << output << bytes;
    const std::size_t expectedLines = c.rows.empty() ? 5 : c.rows.size();
    std::size_t okLines = 0;
    for (std::size_t at = 0; (at = output.find(": OK\n", at)) != std::string::npos; ++at) ++okLines;
    EXPECT_EQ(okLines, expectedLines) << c.tool << "\n" << output;
    // The file outside the folder is named by its full path; the others relative to it.
    if (c.rows.empty()) {
      EXPECT_NE(bytes.find("  " + paths[4] + "\n"), std::string::npos) << bytes;
      EXPECT_NE(bytes.find("  子目录/深.bin\n"), std::string::npos) << bytes;
    }
    EXPECT_NE(status().find(std::to_string(expectedLines)), Text::npos) << status();
  }
}

TEST_F(FingerprintWindowTest, SaveDialogOffersOnlyTheComputedDigestsAndCancelWritesNothing) {
  TempDir dir;
  scanAndWait(TextList({dir.writeFile("one.iso", "an image")}));
  QStringList filters;
  QString proposed;
  QTimer::singleShot(0, [&] {
    waitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 5000);
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    filters = dialog->nameFilters();
    proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    dialog->reject();
  });
  menuItem(UiText::MenuSaveSumFile)->trigger();
  // SHA-256 was not computed: no layout of it.
  EXPECT_EQ(filters, (QStringList{"MD5校验文件 (*.md5)", "SHA1校验文件 (*.sha1)"}));
  EXPECT_EQ(proposed, "one.iso.md5");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace tessvar::testing
