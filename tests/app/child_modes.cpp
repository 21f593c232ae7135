#include "child_modes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/qt/desktop_program.h"
#include "app/qt/main_window.h"
#include "app/qt/qtext.h"
#include "base/exit.h"
#include "base/fault.h"
#include "base/ui_text.h"
#include "qt_test_support.h"

namespace tessvar::testing {
namespace {

// Prints and dismisses every report box, for as long as the program runs.
void answerBoxes(QObject* owner) {
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (QMessageBox* box = visibleMessageBox()) {
      std::printf("BOX %s|%s\n", box->windowTitle().toUtf8().constData(),
                  box->text().toUtf8().constData());
      std::fflush(stdout);
      box->accept();
    }
  });
  timer->start(20);
}

// A path list that keeps a scan busy for a while: one file of 4 MiB, named many times.
Text longPathList() {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "tessvar_child_scan.bin";
  {
    std::ofstream out(file, std::ios::binary);
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 4; ++i) out << block;
  }
  Text list;
  for (int i = 0; i < 500; ++i) list += file.string() + "\r\n";
  return list;
}

void drive(const std::string& mode, qt::MainWindow& window) {
  answerBoxes(&window);
  if (mode == "close") {
    QTimer::singleShot(0, &window, [&window] { window.close(); });
  } else if (mode == "escape") {
    QTimer::singleShot(0, &window, [&window] {
      window.resultList().setFocus();
      QTest::keyClick(&window.resultList(), Qt::Key_Escape);
    });
  } else if (mode == "close-during-scan") {
    window.onFilesDropped(longPathList());
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window] {
      if (window.table().rowCount() > 0 && !window.launcher().idle()) window.close();
    });
    poll->start(10);
  } else if (mode == "fault-worker") {
    std::thread([] {
      raiseFault(kFaultIndexAboveRange, uiText(UiText::FaultIndexAboveRange));
    }).detach();
  } else if (mode == "fault-gui") {
    QTimer::singleShot(0, &window, [] {
      raiseFault(kFaultIndexBelowOne, uiText(UiText::FaultIndexBelowOne));
    });
  } else {
    std::fprintf(stderr, "unknown child mode %s\n", mode.c_str());
    exitProgram(3);
  }
}

}  // namespace

void runChildMode(const std::string& mode, int argc, char** argv) {
  qt::runDesktopProgram(argc, argv, [mode](qt::MainWindow& window) { drive(mode, window); });
}

int runChild(const std::string& mode, std::string* output) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(),
              {QString::fromStdString("--child=" + mode)});
  if (!child.waitForFinished(60000)) {
    child.kill();
    child.waitForFinished();
    return -1000;
  }
  if (output != nullptr) *output = child.readAllStandardOutput().toStdString();
  return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2000;
}

}  // namespace tessvar::testing
