/*
 * Turns a file drop into the byte paths it names and takes the drop only as a copy. The URI list
 * is split into lines, and each line yields one local path or nothing. Percent escapes are decoded
 * last, so an escaped '#' or '?' is not mistaken for URI syntax. FileDropTaker filters its
 * window's events: each drag or drop event is judged by acceptFilesAsCopy, and only an accepted
 * drop has its paths handed to the callback.
 */
#include "app/qt/dropped_paths.h"

#include <QDropEvent>
#include <QMimeData>

namespace tessvar::qt {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes become the bytes they stand for; anything else is kept as it is.
Text percentDecoded(std::string_view text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present and valid: "%E4" becomes the single byte 14 * 16 + 4 = 228,
    // while a "%4" at the end stays as two characters.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (a != prefix[i]) return false;
  }
  return true;
}

// The path of one `file:` URI on this machine, or empty for any other URI.
Text localPathOf(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  if (!startsWithNoCase(uri, kScheme)) return Text();
  std::string_view rest = uri.substr(kScheme.size());
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return Text();
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !startsWithNoCase(host, "localhost")) return Text();
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest.front() != '/') return Text();
  // A query or fragment is no part of a file's path; a '#' or '?' in a name arrives escaped.
  rest = rest.substr(0, rest.find_first_of("?#"));
  return percentDecoded(rest);
}

}  // namespace

TextList pathsOfUriList(std::string_view uriList) {
  std::vector<Text> paths;
  std::size_t start = 0;
  while (start < uriList.size()) {
    std::size_t end = uriList.find('\n', start);
    if (end == std::string_view::npos) end = uriList.size();
    std::string_view line = uriList.substr(start, end - start);
    // After a last line without a line feed this is one past the size, which also ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    Text path = localPathOf(line);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return TextList(std::move(paths));
}

TextList droppedPaths(const QMimeData& data) {
  // The raw list, never QMimeData::urls(): QUrl would turn a name that is not UTF-8 into text.
  const QByteArray list = data.data(QStringLiteral("text/uri-list"));
  return pathsOfUriList(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
}

bool acceptFilesAsCopy(QDropEvent& event) {
  const QMimeData* data = event.mimeData();
  if (data == nullptr || !(event.possibleActions() & Qt::CopyAction) ||
      !data->hasFormat(QStringLiteral("text/uri-list")) || droppedPaths(*data).count() == 0) {
    event.ignore();
    return false;
  }
  // The proposed action may be a move, so the copy is set explicitly before the event is accepted.
  event.setDropAction(Qt::CopyAction);
  event.accept();
  return true;
}

// The window is the QObject parent and deletes this object, so whatever `gotPaths` refers to must
// stay valid as long as the window.
FileDropTaker::FileDropTaker(QWidget& window, std::function<void(const TextList&)> gotPaths)
    : QObject(&window), gotPaths_(std::move(gotPaths)) {
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

bool FileDropTaker::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
      // Qt's drag enter and drag move events derive from QDropEvent, so one cast serves both.
      acceptFilesAsCopy(*static_cast<QDropEvent*>(event));
      return true;
    case QEvent::Drop: {
      auto& drop = *static_cast<QDropEvent*>(event);
      if (acceptFilesAsCopy(drop)) gotPaths_(droppedPaths(*drop.mimeData()));
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace tessvar::qt
