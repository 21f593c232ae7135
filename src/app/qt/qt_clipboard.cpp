#include "app/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/qt/qtext.h"

namespace tessvar::qt {

bool QtClipboard::setText(const Text& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(toQString(text), QClipboard::Clipboard);
  return true;
}

}  // namespace tessvar::qt
