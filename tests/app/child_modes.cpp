#include "child_modes.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <QCoreApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include "app/qt/desktop_program.h"
#include "app/qt/main_window.h"
#include "app/qt/qtext.h"
#include "app/qt/result_model.h"
#include "base/exit.h"
#include "base/fault.h"
#include "base/ui_text.h"
#include "qt_test_support.h"

namespace tessvar::testing {
namespace {

// The boxes answered so far.
int boxesAnswered = 0;

// Prints and dismisses every report box, for as long as the program runs.
void answerBoxes(QObject* owner) {
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (QMessageBox* box = visibleMessageBox()) {
      std::printf("BOX %s|%s\n", box->windowTitle().toUtf8().constData(),
                  box->text().toUtf8().constData());
      std::fflush(stdout);
      box->accept();
      ++boxesAnswered;
    }
  });
  timer->start(20);
}

// A path list that keeps a scan busy for a while: one file of 4 MiB, named many times.
TextList longPathList() {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "tessvar_child_scan.bin";
  {
    std::ofstream out(file, std::ios::binary);
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 4; ++i) out << block;
  }
  return TextList(std::vector<Text>(500, file.string()));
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
    window.onPathsDropped(longPathList());
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window] {
      if (window.table().rowCount() > 0 && !window.launcher().idle()) window.close();
    });
    poll->start(10);
  } else if (mode == "command-line") {
    // The command line's files were handed over before this runs; print the rows once done.
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window] {
      if (!window.launcher().idle()) return;
      for (std::int32_t row = 0; row < window.table().rowCount(); ++row) {
        std::printf("ROW %s|%s|%s|%s\n", window.table().cellText(row, 0).c_str(),
                    window.table().cellText(row, 1).c_str(),
                    window.table().cellText(row, 2).c_str(),
                    window.table().cellText(row, 6).c_str());
      }
      std::fflush(stdout);
      exitProgram(0);
    });
    poll->start(10);
  } else if (mode == "check") {
    // A sum file named by --check: once its scan has ended and its box has been answered, print
    // each row's name and verdict and the status text.
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window] {
      if (!window.launcher().idle() || boxesAnswered == 0 || visibleMessageBox() != nullptr) return;
      const QAbstractItemModel& model = *window.resultList().model();
      for (int row = 0; row < model.rowCount(); ++row) {
        std::printf("ROW %s|%s\n", window.table().cellText(row, 0).c_str(),
                    model.index(row, qt::ResultModel::kVerdictColumn)
                        .data()
                        .toString()
                        .toUtf8()
                        .constData());
      }
      std::printf("STATUS %s\n", window.statusBar().partText(0).toUtf8().constData());
      std::fflush(stdout);
      exitProgram(0);
    });
    poll->start(10);
  } else if (mode == "fault-worker") {
    std::thread([] {
      raiseFault(kFaultIndexAboveRange, uiText(UiText::FaultIndexAboveRange));
    }).detach();
  } else if (mode == "fault-gui") {
    QTimer::singleShot(0, &window,
                       [] { raiseFault(kFaultIndexBelowOne, uiText(UiText::FaultIndexBelowOne)); });
  } else {
    std::fprintf(stderr, "unknown child mode %s\n", mode.c_str());
    exitProgram(3);
  }
}

}  // namespace

void runChildMode(const std::string& mode, int argc, char** argv) {
  // The program sees the runner's name and what follows the mode flag, as its own command line.
  std::vector<char*> programArgs{argv[0]};
  bool afterFlag = false;
  for (int i = 1; i < argc; ++i) {
    if (afterFlag) programArgs.push_back(argv[i]);
    if (std::string_view(argv[i]).starts_with("--child=")) afterFlag = true;
  }
  programArgs.push_back(nullptr);
  qt::runDesktopProgram(static_cast<int>(programArgs.size() - 1), programArgs.data(),
                        [mode](qt::MainWindow& window) { drive(mode, window); });
}

int runChild(const std::string& mode, std::string* output, const std::vector<std::string>& args,
             const std::string& workingDir) {
  // A plain fork and exec: the sanitizers follow it, where Qt's process launcher shares memory
  // with the child until the exec.
  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  const std::string flag = "--child=" + mode;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1000;
  const pid_t child = fork();
  if (child < 0) return -1000;
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
    std::vector<char*> childArgs{const_cast<char*>(self.c_str()), const_cast<char*>(flag.c_str())};
    for (const std::string& arg : args) childArgs.push_back(const_cast<char*>(arg.c_str()));
    childArgs.push_back(nullptr);
    execv(self.c_str(), childArgs.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string read;
  char buffer[4096];
  // The child ends by itself in well under a second; the poll bounds a hung one.
  for (int waited = 0; waited < 60000;) {
    pollfd readable{pipeFds[0], POLLIN, 0};
    if (poll(&readable, 1, 100) > 0) {
      const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      read.append(buffer, static_cast<std::size_t>(got));
    } else {
      waited += 100;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; waited += 10) {
    if (waited > 20000) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1000;
    }
    usleep(10000);
  }
  if (output != nullptr) *output = read;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2000;
}

}  // namespace tessvar::testing
