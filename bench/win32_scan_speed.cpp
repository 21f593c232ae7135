// A scan of the same files through the Windows program's window and headless, in one run, so
// that the ratio holds on a noisy machine: what the window costs (the GUI thread carrying out
// every row, cell, bar step and label the scan queues) over the core's own work. A plain timer,
// since this build has no benchmark library. Usage: win32_scan_speed LISTFILE [repetitions, default
// 3]   (LISTFILE: one path per line)

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/win32/drop_target.h"
#include "app/win32/main_window.h"
#include "app/win32/win32_clipboard.h"
#include "app/win32/win32_message_boxes.h"
#include "app/win32/windowing.h"
#include "results/memory_result_table.h"
#include "results/table_record_sink.h"
#include "scan/scan_job.h"

namespace {

using namespace tessvar;
using Clock = std::chrono::steady_clock;

// The headless scan's view and options: nothing shown, both digests in uppercase.
class QuietHost final : public ScanView, public ScanOptions, public MessageBoxes {
 public:
  void setOverallProgress(std::int32_t) override {}
  void setFileProgress(std::int32_t) override {}
  void setProgressLabel(const Text&) override {}
  void setStatusText(const Text&) override {}
  void setTextViewText(const Text&) override {}
  void rebuildTextView() override {}
  void closeProgressWindow() override {}
  bool md5Wanted() const override { return true; }
  bool sha1Wanted() const override { return true; }
  bool lowercaseWanted() const override { return false; }
  void showBox(const Text&, BoxStyle, const Text&, BoxOwner) override {}
  std::int32_t showTimedBox(const Text&, BoxStyle, const Text&, BoxOwner, std::int32_t) override {
    return 0;
  }
};

double headlessSeconds(const TextList& paths, std::int32_t* rows) {
  QuietHost host;
  MemoryResultTable table;
  TableRecordSink records(table, host);
  ScanHost scan{records, host, host, host, {}};
  const auto start = Clock::now();
  runScanJobOnPaths(paths, scan);
  *rows = table.rowCount();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds the calling thread has used so far.
double threadCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) /
           1e7;
  };
  return seconds(kernel) + seconds(user);
}

double guiCpuSeconds = 0;  // the GUI thread's CPU time in the best window scan

double windowSeconds(win32::MainWindow& window, const TextList& paths, std::int32_t* rows) {
  bool done = false;
  window.launcher().setScanFinishedHook([&] { done = true; });
  SendMessageA(window.window(), WM_COMMAND, MAKEWPARAM(win32::kMenuClearList, 0), 0);
  const auto start = Clock::now();
  const double cpuBefore = threadCpuSeconds();
  window.onFilesDropped(win32::DroppedFileList{paths, {}});
  MSG message;
  while (!done && GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  guiCpuSeconds = threadCpuSeconds() - cpuBefore;
  *rows = window.table().rowCount();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: win32_scan_speed LISTFILE [repetitions]\n");
    return 2;
  }
  std::vector<Text> paths;
  std::ifstream list(argv[1]);
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(line);
  }
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const TextList pathList(std::move(paths));

  win32::initialiseWindowing();
  win32::Win32MessageBoxes boxes;
  win32::Win32Clipboard clipboard;
  win32::MainWindow window(GetModuleHandleA(nullptr), boxes, clipboard);
  window.showCentred();

  double bestWindow = 1e9;
  double bestHeadless = 1e9;
  double bestGuiCpu = 0;
  std::int32_t windowRows = 0;
  std::int32_t headlessRows = 0;
  // Turns, after a warm-up of each, so both see the same cache and the same machine load.
  for (int round = 0; round <= repetitions; ++round) {
    const double w = windowSeconds(window, pathList, &windowRows);
    const double h = headlessSeconds(pathList, &headlessRows);
    if (round == 0) continue;
    if (w < bestWindow) bestGuiCpu = guiCpuSeconds;
    bestWindow = std::min(bestWindow, w);
    bestHeadless = std::min(bestHeadless, h);
  }
  if (windowRows != headlessRows) {
    std::fprintf(stderr, "row counts differ: window %d, headless %d\n", windowRows, headlessRows);
    return 1;
  }
  std::printf("%zu paths, %d rows, best of %d\n", paths.size(), windowRows, repetitions);
  std::printf("scan through the window  %8.3f s  %9.0f files/s\n", bestWindow,
              windowRows / bestWindow);
  std::printf("scan headless            %8.3f s  %9.0f files/s\n", bestHeadless,
              headlessRows / bestHeadless);
  std::printf("GUI thread's CPU in that window scan: %.3f s\n", bestGuiCpu);
  std::printf("window / headless: %.2f\n", bestWindow / bestHeadless);
  std::fflush(stdout);
  std::_Exit(0);
}
