/*
 * Turns a fault into one text, offers it to the installed handler, shows the plain box if that did
 * not show it, and ends the process. Threads share the handler behind a mutex, and a flag lets one
 * caller at a time run it.
 */
#include "base/fault.h"

#include <atomic>
#include <mutex>

#include "base/exit.h"
#include "base/ui_text.h"

namespace tessvar {
namespace {

std::mutex handlerMutex;
FaultHandler installedHandler;
std::atomic<bool> inHandler{false};

// A stable number for the routine that raised the fault: FNV-1a of its name, kept positive.
std::int32_t routineIdOf(const char* name) {
  std::uint32_t hash = 2166136261u;
  for (const char* p = name; *p != '\0'; ++p) {
    hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  }
  return static_cast<std::int32_t>(hash & 0x7FFFFFFF);
}

}  // namespace

void setFaultHandler(FaultHandler handler) {
  std::lock_guard lock(handlerMutex);
  installedHandler = std::move(handler);
}

Text buildFaultText(const Text& message, std::int32_t routineId, std::int32_t position) {
  Text text = message;
  text += kLineEnd;
  text += uiText(UiText::FaultPositionPhrase);
  text += ' ';
  text += std::to_string(routineId);
  text += ", ";
  text += std::to_string(position);
  text += kLineEnd;
  return text;
}

void raiseFault(std::int32_t code, const Text& message, std::source_location where) {
  const Text text = buildFaultText(message, routineIdOf(where.function_name()),
                                   static_cast<std::int32_t>(where.line()));
  // Copied under the lock but called outside it, so a handler may call setFaultHandler or raise a
  // fault without deadlock.
  FaultHandler handler;
  {
    std::lock_guard lock(handlerMutex);
    handler = installedHandler;
  }
  bool shown = false;
  // A fault raised while the handler runs, inside it or on another thread, goes to the plain box,
  // which also stops endless recursion.
  if (handler && !inHandler.exchange(true)) {
    shown = handler(code, text);
    inHandler.store(false);
  }
  if (!shown) showPlainFaultBox(code, text);
  exitProgram(-1);
}

}  // namespace tessvar
