#pragma once
// The one road from worker threads to the GUI thread of either desktop program: an ordered
// queue of requests that the GUI thread carries out in batches. Writes are queued without
// waiting; only requests that need an answer wait. The platform supplies the wake-up.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tessvar {

// How a platform reaches its GUI thread: `wake` asks it to run runQueued soon (a posted event
// or message) and says whether the ask went out; `onGuiThread` tells the GUI thread.
struct GuiThreadCarrier {
  std::function<bool()> wake;
  std::function<bool()> onGuiThread;
};

// Requests run on the GUI thread in the order they were made, whatever mix of call and post.
class GuiRequestQueue {
 public:
  // A poster that finds this many requests waiting waits until they have run, so a fast
  // worker cannot bury a busy GUI thread.
  static constexpr std::size_t kMaxQueued = 8192;

  // Any thread may use the queue once it is made; GUI thread.
  explicit GuiRequestQueue(GuiThreadCarrier carrier);
  ~GuiRequestQueue();
  GuiRequestQueue(const GuiRequestQueue&) = delete;
  GuiRequestQueue& operator=(const GuiRequestQueue&) = delete;

  // Runs `request` on the GUI thread after every request queued before it and returns once it
  // has run. On the GUI thread the queue is flushed and `request` runs at once. When the GUI
  // thread cannot be woken, a request it has not taken yet is dropped unrun. Any thread.
  void call(const std::function<void()>& request);

  // Queues `request` behind every earlier one without waiting; it runs at the next call, wake
  // or poll. Any thread.
  void post(std::function<void()> request);

  // As post, and wakes the GUI thread unless a wake-up is already on its way. Any thread.
  void postAndWake(std::function<void()> request);

  // Runs every queued request now, in order; the platform's wake-up lands here. A request may
  // open a nested event loop whose own flushes go on with the same batch in the same order.
  // GUI thread.
  void runQueued();

  // Runs queued requests in order as runQueued does, but gives the GUI thread back once
  // `budget` has passed: the rest stay queued behind a new wake-up, so a long stream of
  // requests never keeps the platform's events (input, paint, timers) waiting for long. The
  // platform's wake-up and poll land here. GUI thread.
  void runQueuedFor(std::chrono::milliseconds budget);

  // What the platforms give runQueuedFor: a fraction of what a user notices.
  static constexpr std::chrono::milliseconds kRunBudget{20};

  // Sets what runs after the last request of every run of the queue and before every request
  // that waits: where the GUI side shows at once what a batch of writes changed (one range of
  // rows, the last text of a label). Null for nothing. GUI thread.
  void setSettle(std::function<void()> settle) { settle_ = std::move(settle); }
  // Runs the settle step now: what the requests run so far wrote shows before the caller
  // writes over it. GUI thread.
  void settle() {
    if (settle_) settle_();
  }

  // The platform's wake-up has arrived: the next request that needs one sends a new one. GUI
  // thread.
  void wakeArrived();

  // True on the GUI thread. Any thread.
  bool onGuiThread() const { return carrier_.onGuiThread(); }

 private:
  struct Completion;
  struct Request {
    std::function<void()> work;
    std::shared_ptr<Completion> completion;  // null for posted requests
  };

  // Queues `request`; the number now queued, and whether the caller must send a wake-up.
  std::size_t push(Request request, bool wantWake, bool& mustWake);
  // Takes back a request the GUI thread has not taken yet; false when it has.
  bool withdraw(const std::shared_ptr<Completion>& completion);
  void wakeFailed();
  // Runs queued requests until none is left, or, with a deadline, until it has passed; true
  // when none is left.
  bool runUntil(const std::chrono::steady_clock::time_point* deadline);

  GuiThreadCarrier carrier_;
  std::mutex mutex_;
  std::deque<Request> requests_;
  bool wakePending_ = false;
  // Requests taken from requests_ and not yet run. GUI thread only.
  std::deque<Request> batch_;
  std::function<void()> settle_;  // GUI thread only
};

}  // namespace tessvar
