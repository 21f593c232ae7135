// How the Windows program's window answers while its list holds many rows: a probe thread
// sends the window an empty message every 10 ms and keeps the longest wait for its answer (a
// message round trip), while the window takes rows as a scan writes them, repaints, sorts,
// selects every row, copies them, selects the duplicates and clears the list. A plain timer,
// since this build has no benchmark library. Usage: win32_list_heartbeat [ROWS, default 100000]

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "app/common/bridged_ports.h"
#include "app/win32/control_ids.h"
#include "app/win32/main_window.h"
#include "app/win32/ui_thread.h"
#include "app/win32/win32_clipboard.h"
#include "app/win32/windowing.h"

namespace {

using namespace tessvar;
using Clock = std::chrono::steady_clock;

// Boxes that nobody has to press: the copy's confirmation returns at once.
class QuietBoxes final : public MessageBoxes {
 public:
  void showBox(const Text&, BoxStyle, const Text&, BoxOwner) override {}
  std::int32_t showTimedBox(const Text&, BoxStyle, const Text&, BoxOwner, std::int32_t) override {
    return 0;
  }
};

// Sends WM_NULL to the window every 10 ms from a thread of its own and keeps the longest
// round trip since the last take.
class Probe {
 public:
  explicit Probe(HWND window) : window_(window), thread_([this] { run(); }) {}
  ~Probe() {
    stop_ = true;
    thread_.join();
  }
  // The longest round trip in milliseconds since the last call.
  double take() { return static_cast<double>(longestUs_.exchange(0)) / 1000.0; }
  // The round trips ended so far.
  long long rounds() const { return rounds_.load(); }

 private:
  void run() {
    while (!stop_) {
      const auto start = Clock::now();
      DWORD_PTR result = 0;
      SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &result);
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
      long long seen = longestUs_.load();
      while (us.count() > seen && !longestUs_.compare_exchange_weak(seen, us.count())) {
      }
      ++rounds_;
      Sleep(10);
    }
  }
  HWND window_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> longestUs_{0};
  std::atomic<long long> rounds_{0};
  std::thread thread_;
};

// The list that pageDownTick pages down, and the pages it has gone down.
HWND pageList = nullptr;
std::atomic<int> pagesDown{0};

// Goes one page down the list and draws it; the twentieth ends the timer.
void CALLBACK pageDownTick(HWND, UINT, UINT_PTR timer, DWORD) {
  SendMessageA(pageList, WM_VSCROLL, SB_PAGEDOWN, 0);
  UpdateWindow(pageList);
  if (++pagesDown == 20) KillTimer(nullptr, timer);
}

// Pumps the GUI thread's messages until `done` holds.
template <typename Done>
void pumpUntil(const Done& done) {
  MSG message;
  while (!done()) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }
}

// Runs `step` on the GUI thread as a posted request, pumping messages around it until it and
// what it left running (`settled`: a sort or a copy built apart) are over, and prints its
// time and the longest round trip meanwhile.
template <typename Step, typename Settled>
void phase(const char* name, Probe& probe, Step step, Settled settled) {
  std::atomic<bool> done{false};
  probe.take();
  const auto start = Clock::now();
  win32::postToUiThread([&] {
    step();
    done = true;
  });
  pumpUntil([&] { return done && settled(); });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The probe's last round trip may still wait on a step that ended just now: two more round
  // trips end before its longest is taken, so none spills into the next step.
  const long long rounds = probe.rounds();
  pumpUntil([&] { return probe.rounds() >= rounds + 2; });
  std::printf("%-8s %8.3f s   longest round trip %8.1f ms\n", name, seconds, probe.take());
  std::fflush(stdout);
}

template <typename Step>
void phase(const char* name, Probe& probe, Step step) {
  phase(name, probe, step, [] { return true; });
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  win32::initialiseWindowing();
  QuietBoxes boxes;
  win32::Win32Clipboard clipboard;
  win32::MainWindow window(GetModuleHandleA(nullptr), boxes, clipboard);
  window.showCentred();
  Probe probe(window.window());
  std::printf("%d rows\n", rows);

  // The rows come as a scan writes them: from a thread of its own, through the request queue.
  {
    std::atomic<bool> done{false};
    probe.take();
    const auto start = Clock::now();
    std::thread writer([&] {
      // Rows only: the window's view is never told anything.
      HeldScanWrites writes(win32::uiThreadQueue(), window.table(), window.scanView());
      BridgedRowWriter table(writes);
      for (int i = 0; i < rows; ++i) {
        const RowKey key = table.appendKeyedRow().key;
        const std::string n = std::to_string(i);
        table.setKeyedCellText(key, 0, "file" + n + ".bin");
        table.setKeyedCellText(key, 1, std::string(32, static_cast<char>('A' + i % 6)));
        table.setKeyedCellText(key, 2, std::string(40, static_cast<char>('0' + i % 10)));
        table.setKeyedCellText(key, 3, std::to_string((i * 7919) % 100003));
        table.setKeyedCellText(key, 4, "2024-5-6 7:8:9");
        table.setKeyedCellText(key, 6, "C:\\data\\d" + n + "\\file" + n + ".bin");
      }
      writes.postAndWake([&] { done = true; });
    });
    pumpUntil([&] { return done.load(); });
    writer.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long long rounds = probe.rounds();
    pumpUntil([&] { return probe.rounds() >= rounds + 2; });
    std::printf("%-8s %8.3f s   longest round trip %8.1f ms\n", "fill", seconds, probe.take());
  }
  const HWND list = window.control(win32::kResultListId);
  if (SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) != rows) {
    std::fprintf(stderr, "the list shows %d rows\n",
                 static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
    return 1;
  }
  // Twenty pages down, one per tick of a timer, as each press of a key is its own message.
  pageList = list;
  phase(
      "paint", probe, [] { SetTimer(nullptr, 0, 1, &pageDownTick); },
      [] { return pagesDown == 20; });
  const auto sorted = [&] { return window.sorter().idle(); };
  phase(
      "sort 0", probe, [&] { window.onResultHeaderClick(0); }, sorted);
  phase(
      "sort 3", probe, [&] { window.onResultHeaderClick(3); }, sorted);
  phase("select", probe, [&] {
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  });
  phase(
      "copy", probe, [&] { window.runCommand(WindowCommand::CopySelected); },
      [&] { return window.copier().idle(); });
  // A copy that lost rows would look fast: the lines on the clipboard are counted.
  const std::optional<Text> copied = clipboard.text();
  std::printf(
      "         %lld lines copied\n",
      copied ? static_cast<long long>(std::count(copied->begin(), copied->end(), '\n')) : -1LL);
  // Rows of the same MD5 and SHA1 are one group: all but 30 rows are duplicates.
  phase("dups", probe, [&] { window.runCommand(WindowCommand::SelectDuplicates); });
  std::printf("         %d rows selected\n",
              static_cast<int>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)));
  phase("clear", probe, [&] { window.runCommand(WindowCommand::ClearList); });
  std::_Exit(0);
}
