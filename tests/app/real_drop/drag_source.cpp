// A drag source in a process of its own, as a file manager is: a small window that, once
// pressed, drags the "text/uri-list" read from a file, offering a copy or a move and proposing
// the move. Prints "ready" when it is on screen and the action the target chose once the
// pointer is released.
//
//   qt_drag_source URI_LIST_FILE X Y

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class SourceWindow final : public QWidget {
 public:
  explicit SourceWindow(QByteArray uriList) : uriList_(std::move(uriList)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), uriList_);
    // On the heap and kept: the target fetches the data after exec has returned.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction chosen = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    std::printf("%s\n", chosen == Qt::CopyAction   ? "copy"
                        : chosen == Qt::MoveAction ? "move"
                                                   : "none");
    std::fflush(stdout);
    // The drop's data is fetched from this process after the pointer is released: it stays
    // until the target is done (the test ends it).
    QTimer::singleShot(30000, qApp, &QApplication::quit);
  }

 private:
  QByteArray uriList_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  if (argc != 4) return 2;
  QFile list(QString::fromLocal8Bit(argv[1]));
  if (!list.open(QIODevice::ReadOnly)) return 2;
  SourceWindow window(list.readAll());
  window.setWindowFlags(Qt::FramelessWindowHint);
  window.setGeometry(std::atoi(argv[2]), std::atoi(argv[3]), 120, 80);
  window.show();
  QTimer::singleShot(300, [] {
    std::printf("ready\n");
    std::fflush(stdout);
  });
  return application.exec();
}
