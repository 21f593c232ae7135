/*
 * Moves text between the core's system code page and Qt's clipboard. One setter converts the text
 * at once, while the other hands Qt a mime object that shares the caller's text and converts it on
 * request. Without a clipboard object the setters return false and the reader returns nothing.
 */
#include "app/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include "app/qt/qtext.h"

namespace tessvar::qt {
namespace {

// Plain text in the system code page, read as a Qt string only when asked for.
class SharedTextMimeData final : public QMimeData {
 public:
  explicit SharedTextMimeData(std::shared_ptr<const Text> text) : text_(std::move(text)) {}

  QStringList formats() const override { return {plainText()}; }
  bool hasFormat(const QString& mimeType) const override { return mimeType == plainText(); }

 protected:
  // Nothing is cached, so each request converts the text again. A caller asking for a byte array
  // gets UTF-8, and one asking for another type gets the string.
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    if (mimeType != plainText() && mimeType != QStringLiteral("text/plain;charset=utf-8")) {
      return {};
    }
    const QString text = toQString(*text_);
    if (type.id() == QMetaType::QByteArray) return text.toUtf8();
    return text;
  }

 private:
  static QString plainText() { return QStringLiteral("text/plain"); }

  std::shared_ptr<const Text> text_;
};

}  // namespace

bool QtClipboard::setText(const Text& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(toQString(text), QClipboard::Clipboard);
  return true;
}

bool QtClipboard::setSharedText(std::shared_ptr<const Text> text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  // The clipboard takes ownership of the mime object, which must therefore be on the heap and not
  // deleted here.
  clipboard->setMimeData(new SharedTextMimeData(std::move(text)), QClipboard::Clipboard);
  return true;
}

std::optional<Text> QtClipboard::text() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return std::nullopt;
  const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return toText(data->text());
}

}  // namespace tessvar::qt
