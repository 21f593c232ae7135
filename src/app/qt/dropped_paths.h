#pragma once
// The files of a drop, taken as the exact bytes of their paths, and drops accepted only as
// copies: a file manager deletes the originals of a drop that was accepted as a move.

#include <QObject>
#include <QWidget>
#include <functional>
#include <string_view>

#include "base/text_list.h"

class QDropEvent;
class QMimeData;

namespace tessvar::qt {

// The local paths of the `file://` URIs in a "text/uri-list", in their order, percent-decoded
// to bytes (a GBK name or one holding CR LF survives); other URIs are left out. Any thread.
TextList pathsOfUriList(std::string_view uriList);

// The local paths a drop carries (see pathsOfUriList). GUI thread.
TextList droppedPaths(const QMimeData& data);

// Accepts `event` as a copy when it carries local files and the source allows a copy;
// otherwise ignores it. True when accepted. GUI thread.
bool acceptFilesAsCopy(QDropEvent& event);

// Makes `window` take file drops (over any of its controls) and hand their paths to
// `gotPaths`, as copies only. Lives as a child of `window`. GUI thread.
class FileDropTaker final : public QObject {
 public:
  FileDropTaker(QWidget& window, std::function<void(const TextList&)> gotPaths);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const TextList&)> gotPaths_;
};

}  // namespace tessvar::qt
