#include "app/qt/gui_bridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tessvar::qt {
namespace {

// The event that tells the GUI thread that a caller waits; it carries no data, every request
// travels through the queue.
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The wait of one call(): set once its request has run.
struct Completion {
  std::mutex mutex;
  std::condition_variable doneChanged;
  bool done = false;
};

struct Request {
  std::function<void()> work;
  std::shared_ptr<Completion> completion;  // null for posted requests
};

}  // namespace

struct GuiBridge::Queue {
  std::mutex mutex;
  std::deque<Request> requests;
  bool wakePending = false;
  // Requests taken from `requests` and not yet run. GUI thread only.
  std::deque<Request> batch;

  // The number of requests queued now.
  std::size_t push(Request request) {
    std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
    return requests.size();
  }

  // True when the caller must post the wake event: none is on its way.
  bool pushAndClaimWake(Request request) {
    std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
    if (wakePending) return false;
    wakePending = true;
    return true;
  }

  // Moves every queued request to the back of `batch`; false when none was queued.
  bool takeAll(std::deque<Request>& batch) {
    std::lock_guard lock(mutex);
    if (requests.empty()) return false;
    if (batch.empty()) {
      batch.swap(requests);
    } else {
      for (Request& request : requests) batch.push_back(std::move(request));
      requests.clear();
    }
    return true;
  }

  void wakeHandled() {
    std::lock_guard lock(mutex);
    wakePending = false;
  }
};

GuiBridge::GuiBridge(QObject* parent) : QObject(parent), queue_(std::make_shared<Queue>()) {
  pollTimer_.setInterval(kPollIntervalMs);
  connect(&pollTimer_, &QTimer::timeout, this, &GuiBridge::runQueued);
}

GuiBridge::~GuiBridge() = default;

bool GuiBridge::onGuiThread() const { return QThread::currentThread() == thread(); }

void GuiBridge::call(std::function<void()> request) {
  if (onGuiThread()) {
    runQueued();
    request();
    return;
  }
  auto completion = std::make_shared<Completion>();
  if (queue_->pushAndClaimWake({std::move(request), completion})) {
    QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
  }
  std::unique_lock lock(completion->mutex);
  completion->doneChanged.wait(lock, [&] { return completion->done; });
}

void GuiBridge::post(std::function<void()> request) {
  const std::size_t queued = queue_->push({std::move(request), nullptr});
  if (queued >= kMaxQueued && !onGuiThread()) call([] {});
}

void GuiBridge::setPolling(bool on) {
  if (on) {
    if (!pollTimer_.isActive()) pollTimer_.start();
  } else {
    pollTimer_.stop();
  }
}

void GuiBridge::runQueued() {
  // The queue is taken whole, one lock for many requests. A request may open a nested event
  // loop (a message box), whose own flushes carry on with the same batch in the same order.
  std::deque<Request>& batch = queue_->batch;
  while (!batch.empty() || queue_->takeAll(batch)) {
    Request request = std::move(batch.front());
    batch.pop_front();
    request.work();
    if (request.completion) {
      std::lock_guard lock(request.completion->mutex);
      request.completion->done = true;
      request.completion->doneChanged.notify_one();
    }
  }
}

bool GuiBridge::event(QEvent* event) {
  if (event->type() != kWakeEvent) return QObject::event(event);
  queue_->wakeHandled();
  runQueued();
  return true;
}

}  // namespace tessvar::qt
