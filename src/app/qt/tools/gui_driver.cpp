// Drives the desktop program without a user, for the screenshot and the benchmark scripts:
//   tessvar_gui_driver screenshot OUT.png FILE...   scans FILEs, then saves the main window
//   tessvar_gui_driver bench DIR RUNS               times RUNS scans of every file under DIR
//   tessvar_gui_driver textview ROWS                times rebuildTextView over ROWS rows
//   tessvar_gui_driver heartbeat DIR                scans, sorts, copies and clears every file
//                                                   under DIR, with the GUI thread's longest
//                                                   stall and the peak memory of each step
//   tessvar_gui_driver verify SUMFILE               verifies SUMFILE (校验文件…) through the
//                                                   window, with the GUI thread's longest
//                                                   stall and the peak memory
//   tessvar_gui_driver fingerprints OUTDIR SUMFILE SAVED FILE...
//                                                   pictures of the fingerprint commands in
//                                                   OUTDIR: FILEs scanned and the first one's
//                                                   MD5 pasted, identical files marked, SUMFILE
//                                                   verified, the list saved as SAVED (sha256sum)

#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/qt/desktop_program.h"
#include "app/qt/main_window.h"
#include "app/qt/qtext.h"
#include "base/exit.h"
#include "formats/text_view.h"

namespace tessvar::qt {
namespace {

[[noreturn]] void fail(const char* message) {
  std::fprintf(stderr, "tessvar_gui_driver: %s\n", message);
  exitProgram(2);
}

// Drops `paths` on the window and returns once every scan has finished.
void scanAndWait(MainWindow& window, const TextList& paths) {
  QEventLoop loop;
  QObject::connect(&window.launcher(), &ScanLauncher::allScansFinished, &loop, &QEventLoop::quit);
  window.onPathsDropped(paths);
  if (!window.launcher().idle()) loop.exec();
  if (window.statusBar().partText(0) != uiQString(UiText::ScanDone)) fail("scan did not finish");
}

// Every regular file under `folder`, in name order, as ffp -r takes them.
std::vector<Text> filesUnder(const std::string& folder) {
  std::vector<Text> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void takeScreenshot(MainWindow& window, const QString& out, const std::vector<Text>& files) {
  scanAndWait(window, TextList(files));
  // Show a selection as a user would have one.
  window.resultList().setFocus();
  window.resultList().selectRow(std::min(1, window.table().rowCount() - 1));
  QEventLoop settle;
  QTimer::singleShot(300, &settle, &QEventLoop::quit);
  settle.exec();
  if (!window.grab().save(out)) fail("cannot write the picture");
  std::printf("%s\n", out.toLocal8Bit().constData());
}

void benchScans(MainWindow& window, const std::string& folder, int runs) {
  const std::vector<Text> files = filesUnder(folder);
  const TextList paths(files);
  for (int run = 0; run <= runs; ++run) {
    window.table().clearRows();
    QElapsedTimer timer;
    timer.start();
    scanAndWait(window, paths);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (window.table().rowCount() != static_cast<std::int32_t>(files.size())) {
      fail("not every file became a row");
    }
    // Run 0 warms the caches and is not counted.
    std::printf("%s %d files %.3f s\n", run == 0 ? "warm-up" : "window", window.table().rowCount(),
                seconds);
    std::fflush(stdout);
  }
}

// Seconds since `timer` started.
double secondsOf(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void benchTextView(MainWindow& window, int rows) {
  QtResultTable& table = window.table();
  table.clearRows();
  QElapsedTimer fill;
  fill.start();
  for (int row = 0; row < rows; ++row) {
    const RowKey key = table.appendKeyedRow().key;
    const std::string number = std::to_string(row);
    table.setKeyedCellText(key, 0, "file" + number + ".bin");
    table.setKeyedCellText(key, 1, std::string(32, 'A'));
    table.setKeyedCellText(key, 2, std::string(40, 'B'));
    table.setKeyedCellText(key, 3, number);
    table.setKeyedCellText(key, 4, "2024-5-6 7:8:9");
    table.setKeyedCellText(key, 6, "/home/user/data/d" + number + "/file" + number + ".bin");
  }
  QCoreApplication::processEvents();
  std::printf("list: %d rows appended in %.3f s\n", rows, secondsOf(fill));
  // How the list answers with that many rows: a repaint and a header-click sort.
  QElapsedTimer timer;
  timer.start();
  window.resultList().viewport()->repaint();
  std::printf("list: repainted in %.3f s\n", secondsOf(timer));
  timer.restart();
  window.onResultHeaderClick(0);
  QCoreApplication::processEvents();
  std::printf("list: sorted by name in %.3f s\n", secondsOf(timer));

  timer.restart();
  const Text text = buildTextViewText(table);
  const double buildSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  timer.restart();
  window.scanView().setTextViewText(text);
  const double showSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  std::printf("  of which: text built in %.3f s, shown in %.3f s\n", buildSeconds, showSeconds);
  timer.restart();
  window.scanView().rebuildTextView();
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  std::printf("rebuildTextView %d rows %.3f s (%lld characters)\n", rows, seconds,
              static_cast<long long>(window.textView().text().size()));
}

// Beats every kBeatMs on the GUI thread and keeps the longest gap between two beats: how long
// the GUI thread was kept from its events at a time.
class Heartbeat {
 public:
  static constexpr int kBeatMs = 10;
  Heartbeat() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
    timer_.start(kBeatMs);
    restart();
  }
  // Forgets the gaps so far.
  void restart() {
    longestMs_ = 0;
    longestBusyMs_ = 0;
    cpuAtLastBeat_ = threadCpuMs();
    clock_.start();
    sinceStart_.start();
    stalls_.clear();
  }
  // The GUI thread's own processor time in the longest gap: near the gap, the thread was
  // busy; far below it, the thread waited for a processor the machine's other work held.
  double longestBusyMs() const { return longestBusyMs_; }
  // Where in the step each stall of over 100 ms ended, and how long it was (and busy).
  QString stalls() const { return stalls_; }
  double longestMs() {
    beat();
    return longestMs_;
  }

 private:
  void beat() {
    const double gap = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    const double cpu = threadCpuMs();
    const double busy = cpu - cpuAtLastBeat_;
    cpuAtLastBeat_ = cpu;
    if (gap > longestMs_) {
      longestMs_ = gap;
      longestBusyMs_ = busy;
    }
    if (gap > 100) {
      stalls_ += QString::asprintf(" %.1fs:%.0fms(busy %.0f)",
                                   static_cast<double>(sinceStart_.elapsed()) / 1000.0, gap, busy);
    }
    clock_.restart();
  }
  static double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  QElapsedTimer sinceStart_;
  QString stalls_;
  double longestMs_ = 0;
  double longestBusyMs_ = 0;
  double cpuAtLastBeat_ = 0;
};

// Peak resident memory of the process so far, in MiB.
double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs the event loop until `done` holds.
void spinUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// One step of the heartbeat run, with its time, the longest stall and the peak memory.
void report(const char* step, const QElapsedTimer& timer, Heartbeat& heart) {
  const double longest = heart.longestMs();
  std::printf("%-8s %8.3f s   longest GUI stall %7.1f ms (busy %5.1f)   peak RSS %7.1f MiB  %s\n",
              step, secondsOf(timer), longest, heart.longestBusyMs(), peakRssMiB(),
              heart.stalls().toLocal8Bit().constData());
  std::fflush(stdout);
}

void heartbeatRun(MainWindow& window, const std::string& folder) {
  std::vector<Text> files = filesUnder(folder);
  const auto fileCount = static_cast<std::int32_t>(files.size());
  std::printf("%d files\n", fileCount);
  Heartbeat heart;
  QElapsedTimer timer;

  timer.start();
  heart.restart();
  // The drop hands the paths over as a list, as a drop of many files does.
  window.onPathsDropped(TextList(std::move(files)));
  spinUntil([&] { return window.launcher().idle(); });
  window.table().settle();
  report("scan", timer, heart);
  if (window.table().rowCount() != fileCount) fail("not every file became a row");

  for (const int column : {0, 3}) {
    timer.restart();
    heart.restart();
    window.onResultHeaderClick(column);
    spinUntil([&] { return window.sorter().idle(); });
    report(column == 0 ? "sort 0" : "sort 3", timer, heart);
  }

  timer.restart();
  heart.restart();
  window.resultList().selectAll();
  QCoreApplication::processEvents();
  report("select", timer, heart);

  // The copy confirms in a box; nobody is there to press its button.
  QTimer dismiss;
  QObject::connect(&dismiss, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  dismiss.start(50);
  timer.restart();
  heart.restart();
  window.runCommand(WindowCommand::CopySelected);
  spinUntil([&] { return window.copier().idle(); });
  QCoreApplication::processEvents();
  report("copy", timer, heart);

  timer.restart();
  heart.restart();
  window.runCommand(WindowCommand::ClearList);
  QCoreApplication::processEvents();
  report("clear", timer, heart);
}

// Verifies `sumFile` through the window until its summary box shows, with the heartbeat on.
void verifyHeartbeatRun(MainWindow& window, const std::string& sumFile) {
  Heartbeat heart;
  QElapsedTimer timer;
  QString summary;
  QTimer dismiss;
  QObject::connect(&dismiss, &QTimer::timeout, [&summary] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      summary = box->text();
      box->accept();
    }
  });
  dismiss.start(50);
  timer.start();
  heart.restart();
  window.verifySumFile(sumFile);
  spinUntil([&] { return !summary.isEmpty(); });
  window.table().settle();
  report("verify", timer, heart);
  std::printf("%d rows; %s\n", window.table().rowCount(), summary.toLocal8Bit().constData());
  std::fflush(stdout);
}

// Lets the window paint for a moment.
void settle(int ms = 300) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void savePicture(QWidget& widget, const QString& path) {
  if (!widget.grab().save(path)) fail("cannot write the picture");
  std::printf("%s\n", path.toLocal8Bit().constData());
  std::fflush(stdout);
}

QAction* menuItem(MainWindow& window, UiText text) {
  for (QAction* action : window.popupMenu().actions()) {
    if (action->text() == uiQString(text)) return action;
  }
  fail("no such menu item");
}

// Pictures the next message box into `path` and dismisses it, on a timer, while the step that
// shows it waits for it.
void pictureNextBox(const QString& path) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, path] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    settle();
    savePicture(*box, path);
    box->accept();
  });
  timer->start(50);
}

void fingerprintPictures(MainWindow& window, const QString& outDir, const Text& sumFile,
                         const QString& saved, const std::vector<Text>& files) {
  window.resize(1180, 560);
  window.findChild<QCheckBox*>(QStringLiteral("选择框4_sha256"))->setChecked(true);
  scanAndWait(window, TextList(files));

  // A published MD5 pasted into the field: its row selected and marked.
  QLineEdit& field = window.pastedHashField();
  field.setFocus();
  field.setText(QStringLiteral("MD5: ") + toQString(window.table().cellText(0, 1)).toLower());
  emit field.returnPressed();
  settle();
  savePicture(window, outDir + QStringLiteral("/qt-pasted-match.png"));

  menuItem(window, UiText::MenuMarkIdentical)->trigger();
  window.resultList().clearSelection();
  settle();
  savePicture(window, outDir + QStringLiteral("/qt-identical-groups.png"));
  menuItem(window, UiText::MenuSelectDuplicates)->trigger();
  window.resultList().setFocus();
  settle();
  savePicture(window, outDir + QStringLiteral("/qt-duplicates-selected.png"));

  // A sum file verified after the list was cleared: the box with the summary, then the list
  // with its verdicts, failures first.
  menuItem(window, UiText::MenuClearList)->trigger();
  pictureNextBox(outDir + QStringLiteral("/qt-verify-summary-box.png"));
  window.verifySumFile(sumFile);
  spinUntil(
      [&] { return window.launcher().idle() && window.table().model().verdictColumnShown(); });
  settle(600);
  window.onResultHeaderClick(ResultModel::kVerdictColumn);
  window.resultList().clearSelection();
  settle();
  savePicture(window, outDir + QStringLiteral("/qt-verify-results.png"));

  // The save dialog, pictured, then told to write every row as sha256sum lines.
  window.resultList().clearSelection();
  QTimer::singleShot(0, [outDir, saved] {
    spinUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); });
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    settle(600);
    savePicture(*dialog, outDir + QStringLiteral("/qt-save-dialog.png"));
    dialog->selectNameFilter(QtFingerprintShell::sumFileFilter(DigestKind::sha256));
    // The name field has the focus, where selectFile leaves it alone: typed as a user would.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      name->setText(saved);
    }
    static_cast<QDialog*>(dialog)->accept();
  });
  menuItem(window, UiText::MenuSaveSumFile)->trigger();
  settle();
  savePicture(window, outDir + QStringLiteral("/qt-saved.png"));
}

// Times `count` empty calls from another thread through the window's bridge.
void benchRoundTrips(GuiBridge& bridge, int count) {
  QElapsedTimer timer;
  timer.start();
  bool done = false;
  std::thread caller([&] {
    for (int i = 0; i < count; ++i) bridge.call([] {});
    bridge.post([&done] { done = true; });
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  caller.join();
  const double micros = static_cast<double>(timer.nsecsElapsed()) / 1e3 / count;
  std::printf("round trip %.1f us\n", micros);
}

}  // namespace
}  // namespace tessvar::qt

int main(int argc, char** argv) {
  using namespace tessvar::qt;
  if (argc < 3) {
    std::fprintf(
        stderr,
        "usage: %s screenshot OUT.png FILE... | bench DIR RUNS | textview ROWS | heartbeat DIR | "
        "verify SUMFILE | fingerprints OUTDIR SUMFILE SAVED FILE...\n",
        argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  // The program gets its own name only: the driver's words are no files for it to scan.
  runDesktopProgram(1, argv, [mode, args](MainWindow& window) {
    window.setCloseHandler([] {});
    QTimer::singleShot(0, &window, [&window, mode, args] {
      if (mode == "screenshot" && args.size() >= 2) {
        takeScreenshot(window, QString::fromStdString(args[0]),
                       std::vector<tessvar::Text>(args.begin() + 1, args.end()));
      } else if (mode == "bench" && args.size() == 2) {
        benchScans(window, args[0], std::stoi(args[1]));
      } else if (mode == "roundtrip") {
        GuiBridge bridge;
        bridge.setPolling(true);
        benchRoundTrips(bridge, std::stoi(args[0]));
      } else if (mode == "heartbeat") {
        heartbeatRun(window, args[0]);
      } else if (mode == "verify") {
        verifyHeartbeatRun(window, args[0]);
      } else if (mode == "fingerprints" && args.size() >= 4) {
        fingerprintPictures(window, QString::fromStdString(args[0]), args[1],
                            QString::fromStdString(args[2]),
                            std::vector<tessvar::Text>(args.begin() + 3, args.end()));
      } else if (mode == "textview") {
        benchTextView(window, std::stoi(args[0]));
      } else {
        fail("unknown mode");
      }
      tessvar::exitProgram(0);
    });
  });
}
