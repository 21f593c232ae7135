#include "app/common/gui_request_queue.h"

#include <algorithm>

namespace tessvar {

// The wait of one call: set once its request has run. Shared with the GUI thread, so the
// caller can finish waking up after the request's frame is gone.
struct GuiRequestQueue::Completion {
  std::mutex mutex;
  std::condition_variable doneChanged;
  bool done = false;

  void finish() {
    std::lock_guard lock(mutex);
    done = true;
    doneChanged.notify_one();
  }

  void wait() {
    std::unique_lock lock(mutex);
    doneChanged.wait(lock, [this] { return done; });
  }
};

GuiRequestQueue::GuiRequestQueue(GuiThreadCarrier carrier) : carrier_(std::move(carrier)) {}

GuiRequestQueue::~GuiRequestQueue() = default;

std::size_t GuiRequestQueue::push(Request request, bool wantWake, bool& mustWake) {
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
  mustWake = wantWake && !wakePending_;
  if (mustWake) wakePending_ = true;
  return requests_.size();
}

bool GuiRequestQueue::withdraw(const std::shared_ptr<Completion>& completion) {
  std::lock_guard lock(mutex_);
  const auto found = std::find_if(requests_.begin(), requests_.end(),
                                  [&](const Request& r) { return r.completion == completion; });
  if (found == requests_.end()) return false;
  requests_.erase(found);
  return true;
}

void GuiRequestQueue::wakeFailed() {
  std::lock_guard lock(mutex_);
  wakePending_ = false;
}

void GuiRequestQueue::call(const std::function<void()>& request) {
  if (onGuiThread()) {
    runQueued();
    request();
    return;
  }
  auto completion = std::make_shared<Completion>();
  bool mustWake = false;
  // The caller waits until the request has run, so it may be carried by reference.
  push({[&request] { request(); }, completion}, true, mustWake);
  if (mustWake && !carrier_.wake()) {
    wakeFailed();
    // No GUI thread to run it: a request still queued is taken back rather than waited for
    // forever; one already taken is being run and is waited for.
    if (withdraw(completion)) return;
  }
  completion->wait();
}

void GuiRequestQueue::post(std::function<void()> request) {
  bool mustWake = false;
  const std::size_t queued = push({std::move(request), nullptr}, false, mustWake);
  if (queued >= kMaxQueued && !onGuiThread()) call([] {});
}

void GuiRequestQueue::postAndWake(std::function<void()> request) {
  bool mustWake = false;
  const std::size_t queued = push({std::move(request), nullptr}, true, mustWake);
  if (mustWake && !carrier_.wake()) wakeFailed();
  if (queued >= kMaxQueued && !onGuiThread()) call([] {});
}

void GuiRequestQueue::wakeArrived() {
  std::lock_guard lock(mutex_);
  wakePending_ = false;
}

void GuiRequestQueue::runQueued() { runUntil(nullptr); }

void GuiRequestQueue::runQueuedFor(std::chrono::milliseconds budget) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  if (runUntil(&deadline)) return;
  bool mustWake = false;
  {
    std::lock_guard lock(mutex_);
    mustWake = !wakePending_;
    wakePending_ = true;
  }
  if (!mustWake || carrier_.wake()) return;
  // Nothing will come back for the rest: it runs now.
  wakeFailed();
  runQueued();
}

bool GuiRequestQueue::runUntil(const std::chrono::steady_clock::time_point* deadline) {
  // The clock is read once per few requests: most are tiny writes.
  constexpr unsigned kRequestsPerLook = 16;
  unsigned sinceLook = 0;
  bool done = true;
  // The queue is taken whole: one lock for many requests.
  for (;;) {
    if (batch_.empty()) {
      std::lock_guard lock(mutex_);
      if (requests_.empty()) break;
      batch_.swap(requests_);
    }
    Request request = std::move(batch_.front());
    batch_.pop_front();
    // A waiting caller may read what the writes before it changed, or open a box over it.
    if (request.completion && settle_) settle_();
    request.work();
    const bool waited = request.completion != nullptr;
    if (waited) request.completion->finish();
    if (deadline != nullptr && (waited || ++sinceLook == kRequestsPerLook)) {
      sinceLook = 0;
      if (std::chrono::steady_clock::now() >= *deadline) {
        done = false;
        break;
      }
    }
  }
  if (settle_) settle_();
  return done;
}

}  // namespace tessvar
