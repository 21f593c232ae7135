#include "app/qt/gui_bridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace tessvar::qt {
namespace {

// The event that tells the GUI thread that a caller waits; it carries no data, every request
// travels through the queue.
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

GuiBridge::GuiBridge(QObject* parent)
    : QObject(parent),
      queue_({[this] {
                QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
                return true;
              },
              [this] { return onGuiThread(); }}) {
  pollTimer_.setInterval(kPollIntervalMs);
  connect(&pollTimer_, &QTimer::timeout, this,
          [this] { queue_.runQueuedFor(GuiRequestQueue::kRunBudget); });
}

GuiBridge::~GuiBridge() = default;

bool GuiBridge::onGuiThread() const { return QThread::currentThread() == thread(); }

void GuiBridge::setPolling(bool on) {
  if (on) {
    if (!pollTimer_.isActive()) pollTimer_.start();
  } else {
    pollTimer_.stop();
  }
}

bool GuiBridge::event(QEvent* event) {
  if (event->type() != kWakeEvent) return QObject::event(event);
  queue_.wakeArrived();
  queue_.runQueuedFor(GuiRequestQueue::kRunBudget);
  return true;
}

}  // namespace tessvar::qt
