/*
 * Holds two process-wide texts behind one mutex; setters and getters copy under the lock, so no
 * caller keeps a reference into a slot.
 */
#include "scan/scan_slots.h"

#include <mutex>

namespace tessvar {
namespace {

std::mutex slotMutex;
Text& pendingSlot() {
  static auto* text = new Text();  // outlives every thread that may still read it at exit
  return *text;
}
Text& currentSlot() {
  static auto* text = new Text();
  return *text;
}

}  // namespace

void setPendingPathList(const Text& pathList) {
  std::lock_guard lock(slotMutex);
  pendingSlot() = pathList;
}

Text pendingPathList() {
  std::lock_guard lock(slotMutex);
  return pendingSlot();
}

void setCurrentFilePath(const Text& path) {
  std::lock_guard lock(slotMutex);
  currentSlot() = path;
}

Text currentFilePath() {
  std::lock_guard lock(slotMutex);
  return currentSlot();
}

void releaseScanSlots() {
  std::lock_guard lock(slotMutex);
  // The temporary takes over the old buffer and frees it, where assigning an empty text could keep
  // the capacity.
  Text().swap(pendingSlot());
  Text().swap(currentSlot());
}

}  // namespace tessvar
