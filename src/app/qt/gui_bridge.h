#pragma once
// The one road from other threads to the GUI thread: an ordered queue of requests that the GUI
// thread carries out, either while the caller waits or at the next flush.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace tessvar::qt {

class GuiBridge final : public QObject {
  Q_OBJECT

 public:
  // Every request runs on the thread that creates the bridge. GUI thread.
  explicit GuiBridge(QObject* parent = nullptr);
  ~GuiBridge() override;

  // Runs `request` on the GUI thread after every request queued before it, and returns when it
  // has run. On the GUI thread itself the queue is flushed and `request` runs at once. Any
  // thread.
  void call(std::function<void()> request);

  // Queues `request` behind every earlier one without waiting; it runs at the next call() or at
  // the next poll, whichever comes first. A caller that has kMaxQueued requests waiting waits
  // until they have run, so a fast thread cannot bury a busy GUI thread. Any thread.
  void post(std::function<void()> request);

  // While on, the queue is flushed every kPollIntervalMs, so posted requests show without a
  // call() behind them. GUI thread.
  void setPolling(bool on);

  // Runs every queued request now, in order. GUI thread.
  void runQueued();

  // True when the calling thread is the bridge's GUI thread. Any thread.
  bool onGuiThread() const;

  static constexpr int kPollIntervalMs = 15;
  static constexpr std::size_t kMaxQueued = 8192;

 protected:
  bool event(QEvent* event) override;

 private:
  struct Queue;
  // Shared with the callers' waits, so a caller can finish waking up after the bridge has run
  // its request.
  std::shared_ptr<Queue> queue_;
  QTimer pollTimer_;
};

}  // namespace tessvar::qt
