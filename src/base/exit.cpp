#include "base/exit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace tessvar {
namespace {

std::mutex cleanupMutex;
std::vector<ExitCleanup>& cleanups() {
  static auto* list = new std::vector<ExitCleanup>();  // never destroyed: used while exiting
  return *list;
}
std::atomic<bool> exiting{false};
thread_local bool exitingHere = false;

}  // namespace

void registerExitCleanup(ExitCleanup routine) {
  std::lock_guard lock(cleanupMutex);
  auto& list = cleanups();
  if (std::find(list.begin(), list.end(), routine) == list.end()) list.push_back(routine);
}

void exitProgram(std::int32_t status) {
  if (exiting.exchange(true)) {
    // A clean-up that itself exits ends the process at once; any other thread waits for the
    // first caller to end the process.
    if (exitingHere) std::_Exit(status);
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  exitingHere = true;
  std::vector<ExitCleanup> toRun;
  {
    std::lock_guard lock(cleanupMutex);
    toRun = cleanups();
  }
  for (ExitCleanup routine : toRun) routine();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace tessvar
