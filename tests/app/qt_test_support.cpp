/*
 * Lets tests drive the main window from within their own process. Waiting is done by polling a
 * condition while Qt events are processed, so timers and queued calls still run. The fixture feeds
 * paths to the window, waits until its launcher is idle, then runs what the bridge has queued;
 * only after that do the model's cells show the finished scan. The digest helpers compute expected
 * hashes directly with OpenSSL.
 */
#include "qt_test_support.h"

#include <openssl/evp.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QThread>
#include <QWindow>

#include "app/qt/qtext.h"

namespace tessvar::testing {

// Tests the condition before processing any event, and once more on timeout, so a change in the
// last round still counts. `done` may run many times and should have no side effects.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents returns at once when nothing is pending; the sleep keeps the loop from
    // spinning.
    QThread::msleep(1);
  }
  return true;
}

QMessageBox* visibleMessageBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    // A closed box may still exist as a hidden widget, so existence alone is not enough.
    if (box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

void dropOnWindow(QWidget& window, QPoint position, const std::vector<std::string>& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths) {
    urls.append(path.find("://") != std::string::npos
                    ? QUrl(QString::fromStdString(path))
                    : QUrl::fromLocalFile(QString::fromStdString(path)));
  }
  data.setUrls(urls);
  // Qt routes drags through the native window, whose handle exists only once the widget has been
  // shown.
  QWindow* handle = window.windowHandle();
  QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The enter event must come first, as it settles which widget takes the drop. Both sends are
  // synchronous, so `data` can live on the stack.
  QCoreApplication::sendEvent(handle, &enter);
  QDropEvent drop(QPointF(position), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &drop);
}

MainWindowTest::MainWindowTest() {
  window = std::make_unique<qt::MainWindow>(bridge, boxes, clipboard);
  window->setCloseHandler([this] { ++closeRequests; });
  window->show();
  window->resize(qt::MainWindow::kOuterWidth, qt::MainWindow::kOuterHeight);
}

MainWindowTest::~MainWindowTest() {
  // A scan thread still running would reach a window that is gone.
  EXPECT_TRUE(waitFor([this] { return window->launcher().idle(); }));
  // Queued work runs while the window still exists, and the window goes before the bridge, boxes
  // and clipboard it was built on.
  bridge.runQueued();
  window.reset();
}

void MainWindowTest::scanAndWait(const TextList& paths) {
  window->onPathsDropped(paths);
  // A failed ASSERT leaves only this function; the calling test carries on.
  ASSERT_TRUE(waitFor([this] { return window->launcher().idle(); }));
  bridge.runQueued();
}

void MainWindowTest::selectRows(const std::vector<int>& rows) {
  QItemSelectionModel* selection = window->resultList().selectionModel();
  selection->clearSelection();
  for (const int row : rows) {
    selection->select(window->table().model().index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

Text MainWindowTest::shownCell(int row, int column) const {
  return qt::toText(window->table().model().index(row, column).data().toString());
}

namespace {

std::string digestHex(const EVP_MD* type, const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, type, nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0xA7 becomes "a7".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace

std::string md5Hex(const std::string& bytes) { return digestHex(EVP_md5(), bytes); }
std::string sha1Hex(const std::string& bytes) { return digestHex(EVP_sha1(), bytes); }
std::string sha256Hex(const std::string& bytes) { return digestHex(EVP_sha256(), bytes); }

std::string upper(std::string hex) {
  for (char& c : hex) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return hex;
}

}  // namespace tessvar::testing
