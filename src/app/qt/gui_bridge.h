#pragma once
// The Qt carrier of the request queue: a posted event wakes the GUI thread, and a timer
// flushes the queue while scans run.

#include <QObject>
#include <QTimer>
#include <functional>

#include "app/common/gui_request_queue.h"

namespace tessvar::qt {

class GuiBridge final : public QObject {
  Q_OBJECT

 public:
  // Every request runs on the thread that creates the bridge. GUI thread.
  explicit GuiBridge(QObject* parent = nullptr);
  ~GuiBridge() override;

  // The queue that the bridged ports write to. Any thread.
  GuiRequestQueue& queue() { return queue_; }

  // Runs `request` on the GUI thread after every earlier request and returns when it has run.
  // Any thread.
  void call(const std::function<void()>& request) { queue_.call(request); }

  // Queues `request` behind every earlier one without waiting; it runs at the next call() or
  // poll. Any thread.
  void post(std::function<void()> request) { queue_.post(std::move(request)); }

  // While on, the queue is flushed every kPollIntervalMs, so posted requests show without a
  // call() behind them. GUI thread.
  void setPolling(bool on);

  // Runs every queued request now, in order. GUI thread.
  void runQueued() { queue_.runQueued(); }

  // True when the calling thread is the bridge's GUI thread. Any thread.
  bool onGuiThread() const;

  static constexpr int kPollIntervalMs = 15;
  static constexpr std::size_t kMaxQueued = GuiRequestQueue::kMaxQueued;

 protected:
  bool event(QEvent* event) override;

 private:
  GuiRequestQueue queue_;
  QTimer pollTimer_;
};

}  // namespace tessvar::qt
